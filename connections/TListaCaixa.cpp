/*
 * Holds the offline model-65 terminals in memory, ordered by number, with a cursor over them.
 * Every change to the rows or the cursor ends by calling the change listener, and a closed list
 * always reads as Eof.
 */
#include "connections/TListaCaixa.h"

#include "db/Connection.h"
#include "db/DbError.h"

#include <algorithm>

namespace qv {

QString TListaCaixa::origemOffline() {
    return QStringLiteral(
        "from caixa c inner join modeloserie ms on ms.codmodeloserie = c.codmodeloserie\n"
        "where ms.modelo = '65' and c.pdvoffline is true\n");
}

QString TListaCaixa::sql() {
    return QStringLiteral("select c.codcaixa, c.numerocaixa, c.ip, c.pdvoffline, c.nomedb, "
                          "c.datahoraexportacao, "
                          "c.datahoraimportacao\n") +
           origemOffline() + QStringLiteral("order by c.numerocaixa");
}

void TListaCaixa::Refresh() {
    const db::Result r = central_.executa(sql());
    // Built aside and moved in at the end, so an exception while reading leaves the previous rows
    // and cursor untouched.
    std::vector<TRegistroCaixa> novos;
    novos.reserve(size_t(r.linhas()));
    for (int i = 0; i < r.linhas(); ++i) {
        TRegistroCaixa t;
        t.codcaixa = r.valor(i, 0).toLongLong();
        t.numerocaixa = r.texto(i, 1);
        t.ip = r.texto(i, 2);
        t.pdvoffline = r.valor(i, 3).toBool();
        t.nomedb = r.texto(i, 4);
        t.datahoraexportacao = r.valor(i, 5).toDateTime();
        t.datahoraimportacao = r.valor(i, 6).toDateTime();
        novos.push_back(std::move(t));
    }
    registros_ = std::move(novos);
    posicao_ = 0;
    // Old positions would index the new rows.
    emCurso_.clear();
    aberta_ = true;
    avisa();
}

void TListaCaixa::Close() {
    registros_.clear();
    posicao_ = 0;
    emCurso_.clear();
    aberta_ = false;
    avisa();
}

void TListaCaixa::First() {
    posicao_ = 0;
    avisa();
}

void TListaCaixa::Next() {
    // With 3 rows the cursor stops at 3, which is Eof, however often Next is called.
    if (posicao_ < registros_.size()) ++posicao_;
    avisa();
}

void TListaCaixa::defineEmCurso(std::vector<size_t> posicoes) {
    emCurso_ = std::move(posicoes);
    // Given {4, 1, 7} the cursor goes to 1; given none it goes to size(), past the last row.
    posicao_ =
        emCurso_.empty() ? registros_.size() : *std::min_element(emCurso_.begin(), emCurso_.end());
    avisa();
}

const TRegistroCaixa& TListaCaixa::atual() const {
    if (Eof()) throw db::UsageError(QStringLiteral("Lista de caixas sem linha atual"));
    return registros_[posicao_];
}

void TListaCaixa::avisa() const {
    if (aoMudar_) aoMudar_();
}

} // namespace qv
