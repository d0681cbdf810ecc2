/*
 * Compares a table's rows as read on the terminal and on the central database by reducing each row
 * to its key plus an MD5 over the compared columns, each value written in a canonical form. The
 * compared columns are those the terminal result has that the central result also has, less the
 * rule's ignored ones. Floor columns are read from the central side first and then cap the
 * terminal's values. On each side, rows with pending keys are dropped and the rest are sorted and
 * folded into one checksum. The two sorted lists are then diffed to count keys found on one side
 * only, or on both sides with different values.
 */
#include "conferencia/ComparaCadastro.h"

#include "conferencia/RegrasCadastro.h"
#include "db/ClasseTipo.h"
#include "db/Result.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace qv {

namespace {

using db::ClasseTipo;

// A compared column: where it is on each side and the class both are read in.
struct Coluna {
    // Index of the column in the terminal result.
    int terminal;
    // Index of the same-named column in the central result.
    int central;
    ClasseTipo classe;
    // True when the rule lists the column as a floor, in which case the terminal value is capped
    // at the central one.
    bool piso;
};

// "12.500" and "12.5" are one number; the scale is the column's, not the data's.
QByteArray numeroCanonico(const QString& texto) {
    // Only plain decimals with digits on both sides of the point are trimmed; "12", "1e5" and
    // "12." pass through unchanged.
    static const QRegularExpression kDecimal(QStringLiteral("^-?[0-9]+\\.[0-9]+$"));
    QString t = texto;
    if (kDecimal.match(t).hasMatch()) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
        if (t == QLatin1String("-0")) t = QStringLiteral("0");
    }
    return t.toUtf8();
}

// One value in one form per class; NULL only in the class that keeps it.
std::optional<QByteArray> canonico(const QVariant& bruto, ClasseTipo classe) {
    // Both sides are read in the terminal column's class, so a central column of another type
    // still lands in the same form.
    const QVariant v = db::lerNaClasse(bruto, classe);
    switch (classe) {
    case ClasseTipo::Texto:
        return v.toString().toUtf8();
    case ClasseTipo::Inteiro:
        return QByteArray::number(v.toLongLong());
    case ClasseTipo::Logico:
        return v.toBool() ? QByteArrayLiteral("t") : QByteArrayLiteral("f");
    case ClasseTipo::Flutuante: {
        const double d = v.toDouble();
        // With 17 significant digits a double round-trips, so two distinct doubles never print
        // alike. NaN is spelled out because it compares unequal even to itself.
        return std::isnan(d) ? QByteArrayLiteral("NaN") : QByteArray::number(d, 'g', 17);
    }
    case ClasseTipo::DataHora:
        return v.value<db::DataHora>().texto();
    case ClasseTipo::Bytes:
        // Hex turns raw bytes into text that hashes the same on both sides.
        return v.toByteArray().toHex();
    case ClasseTipo::Outro:
        break;
    }
    // Every other class always returns a value, so only Outro can yield nullopt for a NULL.
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return numeroCanonico(v.toString());
}

std::vector<Coluna> colunasComparadas(const RegraCadastro& regra, const db::Result& terminal,
                                      const db::Result& central) {
    std::vector<Coluna> colunas;
    for (int i = 0; i < terminal.colunas(); ++i) {
        const QString nome = terminal.nomeColuna(i);
        if (regra.ignoradas.contains(nome, Qt::CaseInsensitive)) continue;
        // A column missing on the central side is skipped, not counted as a difference.
        const int k = central.indiceColuna(nome);
        if (k < 0) continue;
        colunas.push_back(
            {i, k, terminal.classeColuna(i), regra.pisos.contains(nome, Qt::CaseInsensitive)});
    }
    return colunas;
}

struct Linha {
    // Rows order by key and then by hash, the strict ordering that sort and set_difference below
    // rely on.
    long long chave;
    QByteArray hash;
    bool operator<(const Linha& o) const {
        return chave != o.chave ? chave < o.chave : hash < o.hash;
    }
    bool operator==(const Linha& o) const { return chave == o.chave && hash == o.hash; }
};

class Lado {
public:
    Lado(const RegraCadastro& regra, const db::Result& r, bool doCaixa)
        : regra_(regra), r_(r), doCaixa_(doCaixa),
          chave_(regra.chave.isEmpty() || regra.linhaUnica ? -1 : r.indiceColuna(regra.chave)) {}

    // A single-row rule compares at most the first row of each side.
    int linhas() const { return regra_.linhaUnica ? std::min(r_.linhas(), 1) : r_.linhas(); }
    long long chave(int linha) const {
        return chave_ < 0 ? 0 : r_.valor(linha, chave_).toLongLong();
    }

    // Floors are read from the central side before the terminal's rows.
    void lePisos(const std::vector<Coluna>& colunas,
                 std::map<std::pair<long long, int>, long long>& pisos) const {
        // Entries are keyed by row key and by the column's position in `colunas`; if keys repeat,
        // the last row read wins.
        for (int i = 0; i < linhas(); ++i)
            for (size_t c = 0; c < colunas.size(); ++c)
                if (colunas[c].piso)
                    pisos[{chave(i), int(c)}] =
                        db::lerNaClasse(r_.valor(i, colunas[c].central), ClasseTipo::Inteiro)
                            .toLongLong();
    }

    Linha linha(int i, const std::vector<Coluna>& colunas,
                const std::map<std::pair<long long, int>, long long>& pisos) const {
        const long long k = chave(i);
        QCryptographicHash hash(QCryptographicHash::Md5);
        for (size_t c = 0; c < colunas.size(); ++c) {
            const Coluna& coluna = colunas[c];
            // The terminal side reads by terminal index and the central side by central index,
            // which is how one Coluna serves both.
            QVariant bruto = r_.valor(i, doCaixa_ ? coluna.terminal : coluna.central);
            if (coluna.piso && doCaixa_) {
                // Ahead of the central number is where the terminal should be.
                const auto p = pisos.find({k, int(c)});
                // For example, with a central floor of 100, a terminal value of 105 is hashed as
                // 100 and matches, while 95 stays 95 and shows up as a difference.
                if (p != pisos.end() &&
                    db::lerNaClasse(bruto, ClasseTipo::Inteiro).toLongLong() > p->second)
                    bruto = qlonglong(p->second);
            }
            const std::optional<QByteArray> valor = canonico(bruto, coluna.classe);
            // Length first, so no two rows run together into one text.
            const qint32 tamanho = valor ? qint32(valor->size()) : -1;
            hash.addData(QByteArrayView(reinterpret_cast<const char*>(&tamanho), sizeof tamanho));
            if (valor) hash.addData(*valor);
        }
        return {k, hash.result()};
    }

private:
    const RegraCadastro& regra_;
    const db::Result& r_;
    bool doCaixa_;
    int chave_;
};

// Both lists come in sorted, so two sides holding the same rows give the same checksum, whatever
// order the results were read in.
QByteArray soma(const std::vector<Linha>& linhas) {
    QCryptographicHash hash(QCryptographicHash::Md5);
    for (const Linha& l : linhas) {
        hash.addData(QByteArray::number(l.chave));
        hash.addData(l.hash);
    }
    return hash.result().toHex();
}

} // namespace

ComparacaoCadastro comparaCadastro(const RegraCadastro& regra, const db::Result& terminal,
                                   const db::Result& central,
                                   const std::set<long long>& pendentes) {
    const std::vector<Coluna> colunas = colunasComparadas(regra, terminal, central);
    const Lado ladoCaixa(regra, terminal, true), ladoCentral(regra, central, false);
    std::map<std::pair<long long, int>, long long> pisos;
    ladoCentral.lePisos(colunas, pisos);

    ComparacaoCadastro resultado;
    std::set<long long> aguardando;
    const auto le = [&](const Lado& lado) {
        std::vector<Linha> linhas;
        for (int i = 0; i < lado.linhas(); ++i) {
            // A pending key is left out on both sides and counted once in `aguardando`, however
            // many rows carry it.
            if (pendentes.count(lado.chave(i))) {
                aguardando.insert(lado.chave(i));
                continue;
            }
            linhas.push_back(lado.linha(i, colunas, pisos));
        }
        std::sort(linhas.begin(), linhas.end());
        return linhas;
    };
    const std::vector<Linha> doCaixa = le(ladoCaixa), daCentral = le(ladoCentral);
    resultado.caixa = {static_cast<long long>(doCaixa.size()), soma(doCaixa)};
    resultado.central = {static_cast<long long>(daCentral.size()), soma(daCentral)};
    resultado.aguardando = static_cast<long long>(aguardando.size());

    std::vector<Linha> soCaixa, soCentral;
    // These are the terminal rows with no identical central row. A changed row shows up in both
    // differences under the same key.
    std::set_difference(doCaixa.begin(), doCaixa.end(), daCentral.begin(), daCentral.end(),
                        std::back_inserter(soCaixa));
    std::set_difference(daCentral.begin(), daCentral.end(), doCaixa.begin(), doCaixa.end(),
                        std::back_inserter(soCentral));
    std::set<long long> chavesCaixa, chavesCentral;
    for (const Linha& l : soCaixa)
        chavesCaixa.insert(l.chave);
    for (const Linha& l : soCentral)
        chavesCentral.insert(l.chave);
    // A key present in both differences has other values on each side. For example, key 7 priced
    // 1.5 on one side and 2 on the other adds one to `diferentes`; a key only in the terminal's
    // difference adds to `soNoCaixa`.
    for (long long k : chavesCaixa) {
        if (chavesCentral.count(k))
            ++resultado.diferentes;
        else
            ++resultado.soNoCaixa;
    }
    for (long long k : chavesCentral)
        if (!chavesCaixa.count(k)) ++resultado.soNaCentral;
    return resultado;
}

} // namespace qv
