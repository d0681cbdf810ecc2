#pragma once

#include "selfupdate/BlocoVersao.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace qv {

class TPrograma;

// The version block of one program file: the texts of its string table and
// its major version number. Read on first use; a file without a block (or one
// that cannot be read) gives empty texts and version 0.
class TArquivoInfo {
public:
    explicit TArquivoInfo(const QString& arquivo);

    const QString& Filename() const { return FFilename; }

    // Any key of the string table; empty when absent.
    QString GetValue(const QString& chave);
    QString Values(const QString& chave) { return GetValue(chave); }

    QString GetComments();
    QString GetCompanyName();
    QString GetDescription();
    QString GetInternalName();
    QString GetLegalCopyright();
    QString GetLegalTrademarks();
    QString GetOriginalFilename();
    QString GetProductVersion();
    // The product name after mapeiaNomeProduto; GetOriginalProductName as written.
    QString GetProductName();
    QString GetOriginalProductName();
    // The number before the first "." of FileVersion; 0 when it is not a number.
    int GetVersao();

    // True when the service's answer offers a greater major version.
    bool PossuiAtualizacao();

    // The service's answer for this file; not owned.
    TPrograma* Programa() const { return FPrograma; }
    void SetPrograma(TPrograma* programa) { FPrograma = programa; }
    bool Atualizado() const { return FAtualizado; }
    void SetAtualizado(bool atualizado) { FAtualizado = atualizado; }

    // Some products carry older names in their blocks; they are known by one name.
    static QString mapeiaNomeProduto(const QString& nome);

private:
    void carrega();
    QString emCache(QString& campo, const char* chave);

    QString FFilename;
    QByteArray FInfo;
    qsizetype FInfoSize = 0;
    bool carregado_ = false; // a file without a block stays at size 0: read it once only
    std::optional<BlocoVersao> bloco_;
    QString FKey;
    QString FComments, FCompanyName, FDescription, FInternalName, FLegalCopyright, FLegalTrademarks,
        FOriginalFilename, FProductName, FProductVersion, FVersao;
    TPrograma* FPrograma = nullptr;
    bool FAtualizado = false;
};

} // namespace qv
