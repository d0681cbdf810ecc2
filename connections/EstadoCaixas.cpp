/*
 * Keeps, per terminal code and behind one mutex, what the cycles' export and import steps found. A
 * step runs as inicio*, then any of erro*, falhaItem, pendentesExportacao, vendasPendentes and
 * transacoesRepetidas, then fim*; the inicio call clears its side's failure flag and pending item
 * failures. fim* applies the step through encerra under the lock, then passes the resulting
 * FimPasso to the optional writer after releasing it. carrega merges situations read from
 * elsewhere, keeping whichever record is newer.
 */
#include "connections/EstadoCaixas.h"

#include "platform/Clock.h"

#include <QMutexLocker>

#include <algorithm>

namespace qv {

namespace {

// The step's own failures added to the ones kept; with a complete step, the
// items of its side that did not fail again are no longer failing.
void juntaFalhas(std::vector<FalhaItem>& falhas, const FimPasso& fim, const QDateTime& agora) {
    // Only a complete step can settle items: kept failures of its side whose key it did not fail
    // again are dropped. An incomplete step may not have reached them, so they stay.
    if (fim.completo) {
        std::erase_if(falhas, [&fim](const FalhaItem& f) {
            return f.lado == fim.lado &&
                   std::none_of(fim.falhasDoPasso.begin(), fim.falhasDoPasso.end(),
                                [&f](const FalhaItem& n) { return n.chave() == f.chave(); });
        });
    }
    // A key already kept counts one more attempt: e.g. 2 attempts become 3, with now as last time
    // and the new message. An unseen key is added with the first time falhaItem gave it.
    for (const FalhaItem& nova : fim.falhasDoPasso) {
        const auto it = std::find_if(falhas.begin(), falhas.end(), [&nova](const FalhaItem& f) {
            return f.chave() == nova.chave();
        });
        if (it == falhas.end()) {
            falhas.push_back(nova);
            falhas.back().ultima = agora;
            continue;
        }
        ++it->tentativas;
        it->ultima = agora;
        it->mensagem = nova.mensagem;
    }
    // Tuple order of (lado, tabela, codigo), so exports sort before imports, then by table and
    // code.
    std::sort(falhas.begin(), falhas.end(),
              [](const FalhaItem& a, const FalhaItem& b) { return a.chave() < b.chave(); });
}

} // namespace

// operator[] creates an empty record for an unseen code, so any recording call registers the
// terminal; the code is written because a new record starts at 0.
EstadoCaixas::Registro& EstadoCaixas::registro(long long codcaixa) {
    Registro& r = caixas_[codcaixa];
    r.situacao.codcaixa = codcaixa;
    return r;
}

// A failure recorded during the step overrides sucesso. E.g. sucesso true after an erroExportacao:
// the attempt time becomes now, exportacaoFalhou is true and ultimaExportacao stays unchanged.
FimPasso EstadoCaixas::encerra(Registro& r, LadoCiclo lado, bool sucesso, const QDateTime& agora) {
    SituacaoCaixa& s = r.situacao;
    const bool exportacao = lado == LadoCiclo::Exportacao;
    const bool falhou = exportacao ? r.falhouExportacao : r.falhouImportacao;
    (exportacao ? s.tentativaExportacao : s.tentativaImportacao) = agora;
    (exportacao ? s.exportacaoFalhou : s.importacaoFalhou) = falhou;
    if (sucesso && !falhou) (exportacao ? s.ultimaExportacao : s.ultimaImportacao) = agora;
    s.atualizadoEm = agora;
    FimPasso fim{lado, {}, {}, sucesso};
    // Moves this side's pending failures into the result; the erase below removes the moved-from
    // entries, leaving the other side's.
    for (FalhaItem& f : r.falhasDoPasso)
        if (f.lado == lado) fim.falhasDoPasso.push_back(std::move(f));
    std::erase_if(r.falhasDoPasso, [lado](const FalhaItem& f) { return f.lado == lado; });
    juntaFalhas(s.falhas, fim, agora);
    fim.situacao = s;
    return fim;
}

void EstadoCaixas::grava(const FimPasso& fim, db::Connection* central) {
    // Loaded atomically since defineGravador takes no lock; run outside the lock so a slow
    // database write never holds up the window's reads.
    if (GravadorSituacao* g = gravador_.load()) g->grava(fim, central);
}

void EstadoCaixas::inicioExportacao(long long codcaixa, const QString& numerocaixa) {
    QMutexLocker trava(&trava_);
    Registro& r = registro(codcaixa);
    r.situacao.numerocaixa = numerocaixa;
    // Refilled by pendentesExportacao during this export, so a table settled earlier is not listed
    // again.
    r.situacao.pendentesPorTabela.clear();
    r.falhouExportacao = false;
    std::erase_if(r.falhasDoPasso,
                  [](const FalhaItem& f) { return f.lado == LadoCiclo::Exportacao; });
}

void EstadoCaixas::erroExportacao(long long codcaixa, const QString& tabela,
                                  const QString& mensagem) {
    const QDateTime agora = relogio_.agora();
    QMutexLocker trava(&trava_);
    Registro& r = registro(codcaixa);
    // Only the latest failure per side is kept; the flag makes this step's end count as failed.
    r.situacao.ultimoErroExportacao = ErroCaixa{agora, tabela, mensagem};
    r.falhouExportacao = true;
}

void EstadoCaixas::pendentesExportacao(long long codcaixa, const QString& tabela,
                                       long long quantidade) {
    QMutexLocker trava(&trava_);
    auto& pendentes = registro(codcaixa).situacao.pendentesPorTabela;
    // Zero or less removes the table, so the map lists only tables with something pending.
    if (quantidade > 0)
        pendentes[tabela] = quantidade;
    else
        pendentes.erase(tabela);
}

void EstadoCaixas::fimExportacao(long long codcaixa, bool sucesso, db::Connection* central) {
    const QDateTime agora = relogio_.agora();
    FimPasso fim;
    {
        QMutexLocker trava(&trava_);
        fim = encerra(registro(codcaixa), LadoCiclo::Exportacao, sucesso, agora);
    }
    grava(fim, central);
}

void EstadoCaixas::inicioImportacao(long long codcaixa, const QString& numerocaixa) {
    QMutexLocker trava(&trava_);
    Registro& r = registro(codcaixa);
    r.situacao.numerocaixa = numerocaixa;
    r.falhouImportacao = false;
    std::erase_if(r.falhasDoPasso,
                  [](const FalhaItem& f) { return f.lado == LadoCiclo::Importacao; });
}

void EstadoCaixas::erroImportacao(long long codcaixa, const QString& tabela,
                                  const QString& mensagem) {
    const QDateTime agora = relogio_.agora();
    QMutexLocker trava(&trava_);
    Registro& r = registro(codcaixa);
    r.situacao.ultimoErroImportacao = ErroCaixa{agora, tabela, mensagem};
    r.falhouImportacao = true;
}

void EstadoCaixas::vendasPendentes(long long codcaixa, long long quantidade) {
    QMutexLocker trava(&trava_);
    registro(codcaixa).situacao.vendasPendentes = quantidade;
}

void EstadoCaixas::transacoesRepetidas(long long codcaixa, long long quantidade) {
    QMutexLocker trava(&trava_);
    registro(codcaixa).situacao.transacoesRepetidas = quantidade;
}

void EstadoCaixas::fimImportacao(long long codcaixa, bool sucesso, db::Connection* central) {
    const QDateTime agora = relogio_.agora();
    FimPasso fim;
    {
        QMutexLocker trava(&trava_);
        fim = encerra(registro(codcaixa), LadoCiclo::Importacao, sucesso, agora);
    }
    grava(fim, central);
}

void EstadoCaixas::falhaItem(long long codcaixa, LadoCiclo lado, const QString& tabela,
                             long long codigo, const QString& mensagem) {
    const QDateTime agora = relogio_.agora();
    QMutexLocker trava(&trava_);
    Registro& r = registro(codcaixa);
    FalhaItem falha{lado, tabela, codigo, agora, agora, 1, mensagem};
    // With no message given, the item borrows the side's last recorded failure, so an erro* call
    // made just before supplies the reason.
    if (falha.mensagem.isEmpty()) {
        const auto& erro = lado == LadoCiclo::Exportacao ? r.situacao.ultimoErroExportacao
                                                         : r.situacao.ultimoErroImportacao;
        if (erro) falha.mensagem = erro->mensagem;
    }
    // An item counts once per attempt.
    std::erase_if(r.falhasDoPasso,
                  [&falha](const FalhaItem& f) { return f.chave() == falha.chave(); });
    r.falhasDoPasso.push_back(std::move(falha));
}

void EstadoCaixas::avisoPurga(long long codcaixa, const QString& numerocaixa,
                              const QString& aviso) {
    const QDateTime agora = relogio_.agora();
    SituacaoCaixa situacao;
    {
        QMutexLocker trava(&trava_);
        Registro& r = registro(codcaixa);
        if (r.situacao.numerocaixa.isEmpty()) r.situacao.numerocaixa = numerocaixa;
        // Repeated every cycle: only a change is kept.
        if (r.situacao.avisoPurga == aviso) return;
        r.situacao.avisoPurga = aviso;
        r.situacao.atualizadoEm = agora;
        situacao = r.situacao;
    }
    if (GravadorSituacao* g = gravador_.load()) g->gravaAvisoPurga(situacao);
}

void EstadoCaixas::carrega(const std::vector<SituacaoCaixa>& situacoes) {
    QMutexLocker trava(&trava_);
    for (const SituacaoCaixa& s : situacoes) {
        Registro& r = registro(s.codcaixa);
        const auto& aqui = r.situacao.atualizadoEm;
        // The local record wins only when it has a time and the incoming one has none or an older
        // one; equal times take the incoming. E.g. local 10:05 against incoming 10:00 keeps local.
        if (aqui && (!s.atualizadoEm || *aqui > *s.atualizadoEm)) continue;
        r.situacao = s;
    }
}

std::optional<SituacaoCaixa> EstadoCaixas::situacao(long long codcaixa) const {
    QMutexLocker trava(&trava_);
    const auto it = caixas_.find(codcaixa);
    if (it == caixas_.end()) return std::nullopt;
    return it->second.situacao;
}

// Ordered by terminal code, the map's order; each entry is a copy taken under the lock.
std::vector<SituacaoCaixa> EstadoCaixas::todas() const {
    QMutexLocker trava(&trava_);
    std::vector<SituacaoCaixa> lista;
    for (const auto& [codcaixa, r] : caixas_)
        lista.push_back(r.situacao);
    return lista;
}

} // namespace qv
