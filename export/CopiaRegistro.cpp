#include "export/CopiaRegistro.h"

#include "db/Result.h"
#include "db/RowEditor.h"

#include <cmath>

namespace qv {

namespace {

using db::ClasseTipo;

bool nulo(const QVariant& v) {
    return !v.isValid() || v.isNull();
}

bool iguaisNaClasse(const QVariant& a, const QVariant& b, ClasseTipo classe) {
    if (classe == ClasseTipo::Flutuante) {
        const double x = a.toDouble(), y = b.toDouble();
        // Not a number never equals anything, itself included.
        return !std::isnan(x) && !std::isnan(y) && x == y;
    }
    return a == b;
}

// Whole-number keys of optional links: 0 means "none" and is stored as NULL.
bool chaveOpcional(const QString& coluna) {
    return coluna.compare(QLatin1String("codcliente"), Qt::CaseInsensitive) == 0 ||
           coluna.compare(QLatin1String("codlivrocaixa"), Qt::CaseInsensitive) == 0;
}

// What goes into the target: the source value itself when it already is of
// the target's class, so nothing is lost on the way; NULL stays NULL where the
// class has no number to stand for it.
QVariant valorParaGravar(const QVariant& bruto, const QVariant& naClasse, ClasseTipo classeOrigem,
                         ClasseTipo classeAlvo) {
    switch (classeAlvo) {
    case ClasseTipo::Inteiro:
    case ClasseTipo::Logico:
    case ClasseTipo::Flutuante:
        return naClasse;
    case ClasseTipo::Outro:
        return bruto;
    default:
        if (nulo(bruto)) return QVariant();
        return classeOrigem == classeAlvo ? bruto : naClasse;
    }
}

} // namespace

bool CopiaRegistro(db::RowEditor& alvo, const db::Result& origem, int linha,
                   const QStringList& exclusoes, QString* colunaFalha) {
    return copiaMapeada(alvo, origem, linha, MapaCopia().para(alvo, origem, exclusoes),
                        colunaFalha);
}

const std::vector<int>& MapaCopia::para(db::RowEditor& alvo, const db::Result& origem,
                                        const QStringList& exclusoes) {
    const auto& colunas = alvo.colunas();
    if (descricao_ == &colunas && colunasOrigem_ == origem.colunas() &&
        origens_.size() == colunas.size())
        return origens_;
    origens_.assign(colunas.size(), -1);
    for (size_t i = 0; i < colunas.size(); ++i)
        if (!exclusoes.contains(colunas[i].nome, Qt::CaseInsensitive))
            origens_[i] = origem.indiceColuna(colunas[i].nome);
    descricao_ = &colunas;
    colunasOrigem_ = origem.colunas();
    return origens_;
}

bool copiaMapeada(db::RowEditor& alvo, const db::Result& origem, int linha,
                  const std::vector<int>& origens, QString* colunaFalha) {
    const auto& colunas = alvo.colunas();
    const bool temLinha = linha >= 0 && linha < origem.linhas();
    for (size_t i = 0; i < colunas.size() && i < origens.size(); ++i) {
        const db::RowEditor::Coluna& coluna = colunas[i];
        const int k = origens[i];
        if (k < 0) continue;
        try {
            const QVariant bruto = temLinha ? origem.valor(linha, k) : QVariant();
            // Both raise when a value has no meaning in the column's class.
            const QVariant fonte = db::lerNaClasse(bruto, coluna.classe);
            const QVariant atualBruto = alvo.valor(int(i));
            const QVariant atual = db::lerNaClasse(atualBruto, coluna.classe);
            if (!iguaisNaClasse(fonte, atual, coluna.classe)) {
                QVariant novo =
                    valorParaGravar(bruto, fonte, origem.classeColuna(k), coluna.classe);
                if (coluna.classe == ClasseTipo::Inteiro && chaveOpcional(coluna.nome) &&
                    fonte.toLongLong() == 0)
                    novo = QVariant();
                alvo.define(int(i), novo);
            } else if (coluna.classe == ClasseTipo::Flutuante && fonte.toDouble() == 0.0 &&
                       nulo(atualBruto)) {
                // A terminal NULL beside a central zero (or NULL) becomes 0.
                alvo.define(int(i), 0.0);
            }
        } catch (const std::exception&) {
            if (colunaFalha) *colunaFalha = coluna.nome;
            return false;
        }
    }
    return true;
}

} // namespace qv
