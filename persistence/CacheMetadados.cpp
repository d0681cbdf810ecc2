/*
 * Keeps one process-wide map from the key built by chave to its computed text, guarded by a single
 * mutex.
 */
#include "persistence/CacheMetadados.h"

#include <QHash>

#include <mutex>

namespace qv {

namespace {
std::mutex trava;
QHash<QString, QString> textos;
} // namespace

QString CacheMetadados::chave(const QString& classe, Dialeto dialeto, const QString& item) {
    const QLatin1String flag(dialeto == Dialeto::PostgreSQL ? "True" : "False");
    // Example: class Produto, PostgreSQL and item select give "Produto|True|select".
    return classe + QLatin1Char('|') + flag + QLatin1Char('|') + item;
}

void CacheMetadados::obtem(const QString& chave, QString& resultado,
                           const std::function<QString()>& calcula) {
    if (!resultado.isEmpty()) return;
    {
        const std::lock_guard<std::mutex> guarda(trava);
        if (const auto it = textos.constFind(chave); it != textos.constEnd()) {
            resultado = it.value();
            return;
        }
    }
    // calcula runs outside the lock, so two threads may compute the same key at once;
    // QHash::insert then keeps whichever value arrives last.
    resultado = calcula();
    const std::lock_guard<std::mutex> guarda(trava);
    textos.insert(chave, resultado);
}

} // namespace qv
