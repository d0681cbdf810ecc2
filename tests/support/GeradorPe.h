#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace qv::test {

// Version blocks and small Windows program files made up by the tests, with
// their own writer (not the program's), so both sides of the format are
// checked against each other.

struct TextoVersao {
    QString chave;
    QString valor;
};

struct OpcoesBlocoVersao {
    std::vector<TextoVersao> textos;
    // Translation table entries; the first names the string table read.
    std::vector<std::pair<quint16, quint16>> traducoes{{0x0416, 1200}};
    // Key of the string table; empty: the first translation in lower-case hex.
    QString chaveTabela;
    // A second string table written before the one named by the translation.
    bool tabelaExtraAntes = false;
    // Some tools count text value lengths in bytes instead of characters.
    bool comprimentoEmBytes = false;
};

QByteArray geraBlocoVersao(const OpcoesBlocoVersao& opcoes);

// The common case: product, company and file version.
QByteArray blocoVersao(const QString& produto, const QString& versaoArquivo,
                       const QString& empresa = QStringLiteral("Norvalt"));

struct OpcoesPe {
    bool pe32Mais = false;
    // An icon resource listed before the version resource.
    bool outroTipoAntes = false;
};

// A PE file with one resource section holding the block (type 16, id 1,
// language 0x0416); with an empty block, a PE file without resources.
QByteArray geraPe(const QByteArray& bloco, const OpcoesPe& opcoes = {});

void gravaArquivo(const QString& caminho, const QByteArray& conteudo);

} // namespace qv::test
