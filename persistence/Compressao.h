#pragma once

#include <QByteArray>

#include <optional>

// zlib at its default level, in the zlib and the gzip wrappers.
namespace qv::Compressao {

QByteArray comprimeZlib(const QByteArray& dados);
QByteArray comprimeGzip(const QByteArray& dados);
// Nothing when the data is not one whole stream of that wrapper.
std::optional<QByteArray> expandeZlib(const QByteArray& dados);
std::optional<QByteArray> expandeGzip(const QByteArray& dados);

} // namespace qv::Compressao
