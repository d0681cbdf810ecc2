/*
 * Builds each sale's fiscal receipt row and XML texts, and appends them to the shared Registro
 * batch instead of writing to the database. emite derives an access key, and for authorised or
 * cancelled receipts a protocol number, from the shared random stream. It pushes one nfce row,
 * then appends either the voiding XML alone, or the receipt XML followed by a cancellation event
 * when the sale was cancelled. xml is the single place that appends an xmlvenda row and counts it
 * in the summary.
 */
#include "sample/VendasDocumentos.h"

#include "sample/Apoio.h"
#include "sample/VendasRegistro.h"

namespace qv::sample::vendas {

namespace {

// Money always has two fixed decimals, so 3.5 becomes "3.50".
QString valorXml(double v) {
    return QString::number(v, 'f', 2);
}
QString dataXml(const QDateTime& d) {
    // The -03:00 offset is always appended as text; the time zone of the QDateTime itself is never
    // consulted.
    return d.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + QStringLiteral("-03:00");
}

} // namespace

// An enum value outside the four cases falls through to an empty string.
QString textoSituacao(SituacaoNfce s) {
    switch (s) {
    case SituacaoNfce::Autorizada:
        return u8("Autorizada");
    case SituacaoNfce::Cancelada:
        return u8("Cancelada");
    case SituacaoNfce::Inutilizada:
        return u8("Inutilizada");
    case SituacaoNfce::Contingencia:
        return u8("Contingência");
    }
    return {};
}

void DocumentosFiscais::emite(qint64 codVenda, int numero, const QDateTime& quando,
                              const std::vector<ItemVenda>& itens, double valorProdutos,
                              double desconto, double total, SituacaoNfce situacao) {
    const CadastrosTerminal& k = r_.cadastros;
    const bool offline = situacao == SituacaoNfce::Contingencia;
    // tpEmis is 9 for contingency receipts and 1 otherwise. The last argument draws an eight-digit
    // number from r_.a, so every call advances the shared stream.
    const QString chave = chaveAcesso(k.uf, quando.date(), k.cnpjEmitente, k.modelo, k.serie,
                                      numero, offline ? 9 : 1, r_.a.inteiro(10000000, 99999999));
    const bool protocolada =
        situacao == SituacaoNfce::Autorizada || situacao == SituacaoNfce::Cancelada;
    // The protocol is "1", then uf, then the two-digit year, then ten random digits. The digits
    // are drawn only for authorised or cancelled receipts, so the number of draws per sale depends
    // on its status.
    const QString protocolo = protocolada ? QStringLiteral("1%1%2%3")
                                                .arg(k.uf)
                                                .arg(quando.toString(QStringLiteral("yy")))
                                                .arg(r_.a.digitos(10))
                                          : QString();
    // An empty protocol is stored as a null QVariant, so voided and contingency receipts get a
    // NULL protocolo column.
    r_.lote.nfces.push_back({codVenda, numero, k.serie, chave,
                             protocolo.isEmpty() ? QVariant() : QVariant(protocolo),
                             textoSituacao(situacao), quando});

    // A voided number gets only the voiding XML, stamped 40 seconds after the sale. Its first and
    // last number are both numero, and it has no item detail or receipt XML.
    if (situacao == SituacaoNfce::Inutilizada) {
        xml(codVenda, quando.addSecs(40), QStringLiteral("Inutilizacao"),
            QStringLiteral(
                "<procInutNFe versao=\"4.00\"><inutNFe><infInut><cUF>%1</cUF><mod>%2</mod>"
                "<serie>%3</serie><nNFIni>%4</nNFIni><nNFFin>%4</nNFFin>"
                "<xJust>Falha na comunicacao durante a emissao do documento</xJust></infInut>"
                "</inutNFe></procInutNFe>")
                .arg(k.uf)
                .arg(k.modelo)
                .arg(k.serie)
                .arg(numero));
        return;
    }
    QString det;
    int n = 0;
    for (const ItemVenda& it : itens) {
        ++n;
        if (it.cancelado) continue;
        // The description is HTML-escaped because it lands inside XML text. The quantity carries
        // four decimals, and the unit and line values carry two.
        det += QStringLiteral(
                   "<det nItem=\"%1\"><prod><cProd>%2</cProd><xProd>%3</xProd><qCom>%4</qCom>"
                   "<vUnCom>%5</vUnCom><vProd>%6</vProd></prod></det>")
                   .arg(n)
                   .arg(it.produto->cod)
                   .arg(it.produto->descricao.toHtmlEscaped())
                   .arg(QString::number(it.quantidade, 'f', 4))
                   .arg(valorXml(it.produto->preco))
                   .arg(valorXml(it.bruto));
    }
    // The ide, emit, item detail and ICMSTot totals are filled from the same values written to the
    // venda row.
    QString documento =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\" "
            "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe><infNFe Id=\"NFe%1\" "
            "versao=\"4.00\">"
            "<ide><cUF>%2</cUF><mod>%3</mod><serie>%4</serie><nNF>%5</nNF><dhEmi>%6</dhEmi>"
            "<tpEmis>%7</tpEmis></ide><emit><CNPJ>%8</CNPJ></emit>%9<total><ICMSTot>"
            "<vProd>%10</vProd><vDesc>%11</vDesc><vNF>%12</vNF></ICMSTot></total></infNFe></NFe>")
            .arg(chave)
            .arg(k.uf)
            .arg(k.modelo)
            .arg(k.serie)
            .arg(numero)
            .arg(dataXml(quando))
            .arg(offline ? 9 : 1)
            .arg(cnpjSemMascara(k.cnpjEmitente))
            .arg(det)
            .arg(valorXml(valorProdutos))
            .arg(valorXml(desconto))
            .arg(valorXml(total));
    // The protocol block, with cStat 100, is appended only for authorised or cancelled receipts,
    // just before the closing nfeProc tag.
    if (protocolada)
        documento +=
            QStringLiteral("<protNFe versao=\"4.00\"><infProt><chNFe>%1</chNFe><nProt>%2</nProt>"
                           "<cStat>100</cStat></infProt></protNFe>")
                .arg(chave, protocolo);
    documento += QStringLiteral("</nfeProc>");
    // The receipt XML is stamped three seconds after the sale.
    xml(codVenda, quando.addSecs(3), QStringLiteral("NFCe"), documento);

    // The cancellation event comes 120 to 1500 seconds after the sale and refers to the same chave
    // and protocolo as the receipt.
    if (situacao == SituacaoNfce::Cancelada)
        xml(codVenda, quando.addSecs(r_.a.inteiro(120, 1500)), QStringLiteral("Cancelamento"),
            QStringLiteral(
                "<procEventoNFe versao=\"1.00\"><evento><infEvento Id=\"ID110111%101\">"
                "<tpEvento>110111</tpEvento><detEvento><descEvento>Cancelamento</descEvento>"
                "<nProt>%2</nProt><xJust>Cliente desistiu da compra</xJust></detEvento>"
                "</infEvento></evento></procEventoNFe>")
                .arg(chave, protocolo));
}

// Every XML row goes through here, so resumo.xmls always equals the number of rows queued in
// lote.xmls.
void DocumentosFiscais::xml(qint64 codVenda, const QDateTime& quando, const QString& tipo,
                            const QString& texto) {
    r_.lote.xmls.push_back({codVenda, quando, tipo, texto});
    ++r_.resumo.xmls;
}

} // namespace qv::sample::vendas
