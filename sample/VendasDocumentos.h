#pragma once

#include "sample/VendasItem.h"

#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <vector>

namespace qv::sample::vendas {

struct Registro;

enum class SituacaoNfce { Autorizada, Cancelada, Inutilizada, Contingencia };

// The status column of nfce: the central side recognises cancelled and
// voided receipts by comparing it letter for letter.
QString textoSituacao(SituacaoNfce s);

// The consumer receipt of a sale and its XML: the authorised document, the
// cancellation event or the voiding of its number.
class DocumentosFiscais {
public:
    explicit DocumentosFiscais(Registro& r) : r_(r) {}

    void emite(qint64 codVenda, int numero, const QDateTime& quando,
               const std::vector<ItemVenda>& itens, double valorProdutos, double desconto,
               double total, SituacaoNfce situacao);

private:
    void xml(qint64 codVenda, const QDateTime& quando, const QString& tipo, const QString& texto);

    Registro& r_;
};

} // namespace qv::sample::vendas
