#include "platform/SingleInstanceGuard.h"

#include <QLockFile>

namespace qv {

SingleInstanceGuard::SingleInstanceGuard(const QString& nome, const QString& pasta)
    : arquivo_(QDir(pasta).absoluteFilePath(nome + QStringLiteral(".lock"))),
      trava_(std::make_unique<QLockFile>(arquivo_)) {
    // Held for the whole run: never let age alone make the lock look abandoned;
    // only a dead owner process does.
    trava_->setStaleLockTime(0);
    if (!trava_->tryLock(0)) jaExiste_ = trava_->error() == QLockFile::LockFailedError;
}

SingleInstanceGuard::~SingleInstanceGuard() = default;

} // namespace qv
