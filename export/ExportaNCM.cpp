#include "export/ExportaNCM.h"

#include "db/Connection.h"
#include "db/Result.h"
#include "db/Transacao.h"
#include "export/CopiaTabela.h"
#include "export/EstadoExportacao.h"
#include "export/FalhasExportacao.h"
#include "logs/LogArquivo.h"

#include <QCryptographicHash>

namespace qv {

namespace {

// The loaded columns; the floating-point one as its eight bytes, since its
// text depends on the server's version and settings.
const QString kColunas = QStringLiteral("codncm, ncm, descricao, cest, codatividade, "
                                        "encode(float8send(aliquotaprev), 'hex'), codreceita");

// Both sides read text with the same codec: equal stored bytes are equal
// text, so each server hashes its own rows.
ResumoNCM resumoNoServidor(db::Connection& conexao) {
    const db::Result r = conexao.executa(
        QStringLiteral("SELECT COUNT(*) as qtd, md5(coalesce(string_agg(row(%1)::text, '|' order "
                       "by codncm), '')) "
                       "as soma FROM NCM")
            .arg(kColunas));
    return {r.valor(0, 0).toLongLong(), r.texto(0, 1).toLatin1()};
}

// Codecs that differ (an SQL_ASCII side and a UTF8 side) store the same text
// in different bytes: the rows are read and hashed as the text they decode to.
ResumoNCM resumoDecodificado(db::Connection& conexao) {
    const db::Result r =
        conexao.executa(QStringLiteral("SELECT %1 FROM NCM ORDER BY codncm").arg(kColunas));
    QCryptographicHash soma(QCryptographicHash::Sha256);
    for (int i = 0; i < r.linhas(); ++i) {
        for (int c = 0; c < r.colunas(); ++c) {
            if (r.nulo(i, c)) {
                soma.addData(QByteArrayView("-"));
                continue;
            }
            const QByteArray texto = r.texto(i, c).toUtf8();
            soma.addData(QByteArray::number(texto.size()) + ':');
            soma.addData(texto);
        }
    }
    return {r.linhas(), soma.result().toHex()};
}

} // namespace

ResumosNCM comparaNCM(db::Connection& central, db::Connection& terminal) {
    // A session's codec is known once it is open.
    for (db::Connection* c : {&central, &terminal})
        if (!c->conectado()) c->conecta();
    if (central.codificacao() == terminal.codificacao())
        return {resumoNoServidor(central), resumoNoServidor(terminal)};
    return {resumoDecodificado(central), resumoDecodificado(terminal)};
}

void ExportaNCM(EstadoExportacao& estado, const ParametrosTabela& tabela) {
    AmbienteExportacao& ambiente = estado.ambiente;
    try {
        const ResumosNCM resumos = comparaNCM(ambiente.central, ambiente.terminal);
        if (resumos.central == resumos.terminal) return;
        db::Transacao unidade(ambiente.terminal);
        for (const QString& comando : tabela.esvaziamento)
            ambiente.terminal.executa(comando);
        const long long carregadas = CopiaTabela(ambiente, tabela.tabela, tabela.sqlCentral);
        unidade.confirma();
        // A table that grew or shrank explains itself; one replaced for its
        // content alone is named, so that a difference the load cannot
        // settle shows as the same line in every cycle.
        if (resumos.central.linhas == resumos.terminal.linhas)
            ambiente.log.GravaLog(
                tabela.nomeLog,
                QStringLiteral(
                    "Tabela NCM recarregada no terminal por conteúdo diferente: %1 linhas")
                    .arg(carregadas));
    } catch (const std::exception& erro) {
        ambiente.log.GravaLog(tabela.nomeLog, mensagemDe(erro));
        ambiente.registraErro(tabela.tabela, mensagemDe(erro));
    }
}

} // namespace qv
