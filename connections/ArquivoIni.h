#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace qv {

// Read-only INI file: [sections], key=value lines, ';' or '#' comments,
// read as Windows' own profile functions read it, since stores edit it with
// Notepad: section and key names match without regard to case; a value loses
// the blanks around it and then one pair of matching quotes (' or "), so
// senha=" a b " reads as " a b ". When a section or a key appears twice, the
// first one counts. The file may be UTF-16 or UTF-8 with a byte-order mark,
// UTF-8 without one, or Windows-1252. A missing or unreadable file reads as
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
