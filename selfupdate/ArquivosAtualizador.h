#pragma once

#include <QString>
#include <QStringList>

namespace qv {

// Product name in the updater's version block.
inline constexpr char kProdutoAtualizador[] = "QuorvanteAtualizacao";

// The files of a folder (no folders), by name without regard to case: the
// order in which the program's folder is searched.
QStringList arquivosDaPasta(const QString& pasta);

// Moves the updater of the given product out of the way before a package is
// unpacked over it: to "<path>_<product>_<major version>", or that name with
// "_1" ... "_999" appended when it is taken. Gives the new path; empty when
// nothing was moved (no updater, every name taken, or the move failed).
QString AfastaAtualizador(const QString& pasta, const QString& produto);

// Gives a set-aside updater its previous name back: the path cut right after
// the ".EXE" of its first ".EXE_" (any letter case). False when the path holds
// no such mark, a file of the previous name exists, or the move failed.
bool RestauraAtualizador(const QString& afastado);

} // namespace qv
