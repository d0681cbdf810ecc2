/*
 * Reads a program file's version block once, on first use, and answers string-table lookups from
 * it. carrega fetches and parses the block and builds the string-table key from the translation
 * table, and GetValue joins that key with a value name. Each named getter caches its text in its
 * own field, and GetVersao and PossuiAtualizacao compare the major number of FileVersion with the
 * service's answer.
 */
#include "selfupdate/TArquivoInfo.h"

#include "persistence/TPrograma.h"
#include "selfupdate/LeBlocoVersao.h"

namespace qv {

TArquivoInfo::TArquivoInfo(const QString& arquivo) : FFilename(arquivo) {}

void TArquivoInfo::carrega() {
    if (carregado_) return;
    carregado_ = true;
    FInfo = leBlocoVersao(FFilename);
    FInfoSize = FInfo.size();
    bloco_ = BlocoVersao::interpreta(FInfo);
    if (!bloco_) return;
    // The first language and code page of the translation table name the
    // string table that is read.
    const std::optional<QByteArray> traducao =
        bloco_->valor(QStringLiteral("\\VarFileInfo\\Translation"));
    // Each entry is two little-endian 16-bit numbers, so bytes 0x34 0x12 0x78 0x56 give the key
    // "\StringFileInfo\12345678"; with fewer than 4 bytes FKey stays empty, and GetValue then
    // answers empty.
    if (!traducao || traducao->size() < 4) return;
    const auto u16 = [&](int pos) {
        return static_cast<uint>(static_cast<quint8>(traducao->at(pos))) |
               static_cast<uint>(static_cast<quint8>(traducao->at(pos + 1))) << 8;
    };
    FKey = QString::asprintf("\\StringFileInfo\\%4.4x%4.4x", u16(0), u16(2));
}

QString TArquivoInfo::GetValue(const QString& chave) {
    carrega();
    if (!bloco_ || FKey.isEmpty()) return {};
    return bloco_->texto(QStringLiteral("%1\\%2").arg(FKey, chave));
}

QString TArquivoInfo::emCache(QString& campo, const char* chave) {
    // An empty answer is not remembered, so a key absent from the block is looked up again on
    // every call.
    if (campo.isEmpty()) campo = GetValue(QString::fromLatin1(chave));
    return campo;
}

QString TArquivoInfo::GetComments() {
    return emCache(FComments, "Comments");
}
QString TArquivoInfo::GetCompanyName() {
    return emCache(FCompanyName, "CompanyName");
}
QString TArquivoInfo::GetDescription() {
    return emCache(FDescription, "FileDescription");
}
QString TArquivoInfo::GetInternalName() {
    return emCache(FInternalName, "InternalName");
}
QString TArquivoInfo::GetLegalCopyright() {
    return emCache(FLegalCopyright, "LegalCopyright");
}
QString TArquivoInfo::GetLegalTrademarks() {
    return emCache(FLegalTrademarks, "LegalTrademarks");
}
QString TArquivoInfo::GetOriginalFilename() {
    return emCache(FOriginalFilename, "OriginalFilename");
}
QString TArquivoInfo::GetProductVersion() {
    return emCache(FProductVersion, "ProductVersion");
}
QString TArquivoInfo::GetOriginalProductName() {
    return emCache(FProductName, "ProductName");
}

QString TArquivoInfo::GetProductName() {
    return mapeiaNomeProduto(GetOriginalProductName());
}

QString TArquivoInfo::mapeiaNomeProduto(const QString& nome) {
    if (nome == QLatin1String("Quorvante Retaguarda")) return QStringLiteral("QuorvanteRetaguarda");
    if (nome == QLatin1String("QuorvanteNFCe") || nome == QLatin1String("QuorvanteNFCE"))
        return QStringLiteral("QuorvantePDV");
    return nome;
}

int TArquivoInfo::GetVersao() {
    const QString versao = emCache(FVersao, "FileVersion");
    const qsizetype ponto = versao.indexOf(u'.');
    bool ok = false;
    const int numero = (ponto < 0 ? versao : versao.left(ponto)).toInt(&ok);
    return ok ? numero : 0;
}

bool TArquivoInfo::PossuiAtualizacao() {
    // Without a service answer there is never an update; a file whose version reads as 0 has one
    // whenever the answer is above 0.
    return FPrograma != nullptr && GetVersao() < FPrograma->Versao();
}

} // namespace qv
