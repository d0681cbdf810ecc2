#pragma once

#include <QDir>
#include <QString>

#include <memory>

class QLockFile;

namespace qv {

// Keeps a second copy of the program from running beside the first one. The
// lock is a file in the temporary folder that records the owner's process id,
// so a copy that was killed does not keep later starts out.
class SingleInstanceGuard {
public:
    static constexpr const char* kNomePadrao = "QuorvanteRevezezidiDAR";
    // What a second start is told before it ends.
    static QString mensagemJaExecutando() {
        return QStringLiteral("QuorvanteRevezezidiDAR Já Está Sendo Executado!");
    }

    explicit SingleInstanceGuard(const QString& nome = QString::fromLatin1(kNomePadrao),
                                 const QString& pasta = QDir::tempPath());
    ~SingleInstanceGuard();

    SingleInstanceGuard(const SingleInstanceGuard&) = delete;
    SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

    // True when another live instance holds the lock (this one then holds nothing).
    bool jaExiste() const { return jaExiste_; }
    QString arquivoTrava() const { return arquivo_; }

private:
    QString arquivo_;
    std::unique_ptr<QLockFile> trava_;
    bool jaExiste_ = false;
};

} // namespace qv
