#pragma once

#include "db/Connection.h"
#include "logs/LogArquivo.h"

#include <QDate>
#include <atomic>
#include <functional>
#include <map>
#include <set>

namespace qv {

struct AjustesPurga {
    // A terminal whose versions were last recorded longer ago than this no
    // longer holds entries back for itself.
    int retencaoDias = 30;
    // How long before that a line in the log warns of it.
    int avisoDias = 7;
    // Time the purge may take in one cycle; the rest waits for the next.
    int limiteMs = 2000;
    // Entries removed per statement.
    int lote = 5000;
};

struct ResultadoPurga {
    long long removidas = 0;
    int lotes = 0; // statements that removed entries
    // Time (or a stop request) ended it with entries still to remove.
    bool pendente = false;
};

// Removes central change-log entries that every terminal of the list already
// holds: for each log, the entries below the lowest version recorded for it
// in the central caixa rows of the terminals reached within the retention
// (a version of -1 needs no entry: its table is reloaded whole). The entry at
// that version is kept, and so is the highest entry of each log, so the
// central maximum never goes back and a terminal that comes back from below
// the lowest kept entry is seen as such and reloaded. A log that no terminal
// holds is left alone. It must run where no export can: under the cycle lock.
class PurgaLogs {
public:
    explicit PurgaLogs(const AjustesPurga& ajustes = {}) : ajustes_(ajustes) {}

    void defineAjustes(const AjustesPurga& ajustes) { ajustes_ = ajustes; }
    // Told of every listed terminal at each run: the warning that it will
    // soon stop (or has stopped) holding entries back, or an empty text.
    using AvisoCaixa =
        std::function<void(long long codcaixa, const QString& numerocaixa, const QString& aviso)>;
    void defineAvisoCaixa(AvisoCaixa aviso) { avisoCaixa_ = std::move(aviso); }
    const AjustesPurga& ajustes() const { return ajustes_; }

    // Database errors reach the caller; entries already removed stay removed.
    ResultadoPurga executa(db::Connection& central, LogArquivo& log,
                           const std::atomic<bool>* interrompe = nullptr);

private:
    struct Caixa;
    QString textoAviso(const Caixa& caixa) const;
    void avisa(const Caixa& caixa, LogArquivo& log);

    AjustesPurga ajustes_;
    AvisoCaixa avisoCaixa_;
    // One warning a day per terminal, and one line when it is left behind.
    std::map<long long, QDate> avisados_;
    std::set<long long> deixados_;
};

} // namespace qv
