#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

namespace qv {

// A program file's version block (the VS_VERSIONINFO layout): a tree of nodes,
// each with a key, a value and children. Values are found by paths such as
// "\VarFileInfo\Translation" or "\StringFileInfo\041604b0\FileVersion", whose
// keys match without regard to case, as the platform's own lookup does.
class BlocoVersao {
public:
    // Nothing when the bytes do not start with a well-formed node. A damaged
    // child ends the reading of its parent's children; what came before stays.
    static std::optional<BlocoVersao> interpreta(QByteArrayView bloco);

    // The raw value at the path; nothing when the path leads nowhere.
    std::optional<QByteArray> valor(const QString& caminho) const;
    // A text value up to its terminating zero; empty when absent.
    QString texto(const QString& caminho) const;

private:
    struct No {
        QString chave;
        QByteArray valor;
        std::vector<No> filhos;
    };

    static std::optional<No> leNo(QByteArrayView bloco, qsizetype inicio, qsizetype limite,
                                  int profundidade, qsizetype& comprimento);
    const No* procura(const QString& caminho) const;

    No raiz_;
};

} // namespace qv
