#include "connections/EstadoCaixas.h"

#include "platform/Clock.h"

#include <QMutexLocker>

namespace qv {

EstadoCaixas::Registro& EstadoCaixas::registro(long long codcaixa) {
    Registro& r = caixas_[codcaixa];
    r.situacao.codcaixa = codcaixa;
    return r;
}

void EstadoCaixas::inicioExportacao(long long codcaixa, const QString& numerocaixa) {
    QMutexLocker trava(&trava_);
    Registro& r = registro(codcaixa);
    r.situacao.numerocaixa = numerocaixa;
    r.situacao.pendentesPorTabela.clear();
    r.falhouExportacao = false;
}

void EstadoCaixas::erroExportacao(long long codcaixa, const QString& tabela,
                                  const QString& mensagem) {
    const QDateTime agora = relogio_.agora();
    QMutexLocker trava(&trava_);
    Registro& r = registro(codcaixa);
    r.situacao.ultimoErroExportacao = ErroCaixa{agora, tabela, mensagem};
    r.falhouExportacao = true;
}

void EstadoCaixas::pendentesExportacao(long long codcaixa, const QString& tabela,
                                       long long quantidade) {
    QMutexLocker trava(&trava_);
    auto& pendentes = registro(codcaixa).situacao.pendentesPorTabela;
    if (quantidade > 0)
        pendentes[tabela] = quantidade;
    else
        pendentes.erase(tabela);
}

void EstadoCaixas::fimExportacao(long long codcaixa, bool sucesso) {
    const QDateTime agora = relogio_.agora();
    QMutexLocker trava(&trava_);
    Registro& r = registro(codcaixa);
    if (sucesso && !r.falhouExportacao) r.situacao.ultimaExportacao = agora;
}

void EstadoCaixas::inicioImportacao(long long codcaixa, const QString& numerocaixa) {
    QMutexLocker trava(&trava_);
    Registro& r = registro(codcaixa);
    r.situacao.numerocaixa = numerocaixa;
    r.falhouImportacao = false;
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

void EstadoCaixas::fimImportacao(long long codcaixa, bool sucesso) {
    const QDateTime agora = relogio_.agora();
    QMutexLocker trava(&trava_);
    Registro& r = registro(codcaixa);
    if (sucesso && !r.falhouImportacao) r.situacao.ultimaImportacao = agora;
}

std::optional<SituacaoCaixa> EstadoCaixas::situacao(long long codcaixa) const {
    QMutexLocker trava(&trava_);
    const auto it = caixas_.find(codcaixa);
    if (it == caixas_.end()) return std::nullopt;
    return it->second.situacao;
}

std::vector<SituacaoCaixa> EstadoCaixas::todas() const {
    QMutexLocker trava(&trava_);
    std::vector<SituacaoCaixa> lista;
    for (const auto& [codcaixa, r] : caixas_)
        lista.push_back(r.situacao);
    return lista;
}

} // namespace qv
