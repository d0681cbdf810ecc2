#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace qv::test {

struct EntradaZip {
    QString nome;
    QByteArray conteudo; // a link's target when link is set
    bool link = false;
    // Stored as is, then one of its bytes changed in the archive: its
    // checksum fails when it is read. Its content must occur once in the archive.
    bool corrompida = false;
};

// Writes a ZIP archive with the entries as named (no checks: the tests make
// hostile archives on purpose). Throws when it cannot.
void gravaZip(const QString& caminho, const std::vector<EntradaZip>& entradas);

} // namespace qv::test
