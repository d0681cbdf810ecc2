#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <optional>

namespace qv {

// Random access to the bytes of a file or a buffer. Every read names its whole
// range and gets nothing when the range does not lie inside the source, so the
// parsers above never read past the end of what they were given.
class FonteBytes {
public:
    virtual ~FonteBytes() = default;

    virtual quint64 tamanho() const = 0;

    // Exactly n bytes from pos, or nothing.
    std::optional<QByteArray> le(quint64 pos, quint64 n) const;
    // Little-endian numbers.
    std::optional<quint16> u16(quint64 pos) const;
    std::optional<quint32> u32(quint64 pos) const;
    std::optional<quint64> u64(quint64 pos) const;

protected:
    // Copies n bytes from pos; the range has been checked. False on a read error.
    virtual bool copia(quint64 pos, char* destino, qint64 n) const = 0;
};

class FonteMemoria final : public FonteBytes {
public:
    explicit FonteMemoria(QByteArrayView dados) : dados_(dados) {}
    quint64 tamanho() const override { return static_cast<quint64>(dados_.size()); }

protected:
    bool copia(quint64 pos, char* destino, qint64 n) const override;

private:
    QByteArrayView dados_;
};

// Reads only the ranges asked for, so a large file in the program folder costs
// a few small reads.
class FonteArquivo final : public FonteBytes {
public:
    explicit FonteArquivo(const QString& caminho);
    bool aberta() const { return arquivo_.isOpen(); }
    quint64 tamanho() const override { return tamanho_; }

protected:
    bool copia(quint64 pos, char* destino, qint64 n) const override;

private:
    mutable QFile arquivo_;
    quint64 tamanho_ = 0;
};

} // namespace qv
