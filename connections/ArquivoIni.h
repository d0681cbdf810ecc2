#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace qv {

// Read-only INI file: [sections], key=value lines, ';' or '#' comments.
// Section and key names match without regard to case; values come back as
// written, only the surrounding blanks removed. When a section or a key
// appears twice, the first one counts. A missing or unreadable file reads as
// empty, so every key yields its default.
class ArquivoIni {
public:
    ArquivoIni() = default;
    explicit ArquivoIni(const QString& caminho);

    static ArquivoIni doConteudo(const QByteArray& conteudo);

    QString ler(const QString& secao, const QString& chave, const QString& padrao) const;

private:
    struct Secao {
        QString nome;
        std::vector<std::pair<QString, QString>> valores;
    };

    void interpreta(const QByteArray& conteudo);

    std::vector<Secao> secoes_;
};

} // namespace qv
