#pragma once

#include "persistence/TclEntidade.h"

#include <QString>

namespace qv {

// The update service's answer for one program: table "programas", alias "p".
class TPrograma : public TclEntidade {
public:
    int Codprogramas() const { return FCodprogramas; }
    QString Nomeprograma() const { return FNomeprograma; }
    QString Obs() const { return FObs; }
    // Newest major version the service offers.
    int Versao() const { return FVersao; }
    QString Projeto() const { return FProjeto; }
    // Address of the update package.
    QString Url() const { return FUrl; }
    QString Nomeexe() const { return FNomeexe; }

    void SetCodprogramas(int valor) { FCodprogramas = valor; }
    void SetNomeprograma(const QString& valor) { FNomeprograma = valor; }
    void SetObs(const QString& valor) { FObs = valor; }
    void SetVersao(int valor) { FVersao = valor; }
    void SetProjeto(const QString& valor) { FProjeto = valor; }
    void SetUrl(const QString& valor) { FUrl = valor; }
    void SetNomeexe(const QString& valor) { FNomeexe = valor; }

protected:
    void registra(RegistroEntidade& registro) const override;

private:
    int FCodprogramas = 0;
    QString FNomeprograma;
    QString FObs;
    int FVersao = 0;
    QString FProjeto;
    QString FUrl;
    QString FNomeexe;
};

} // namespace qv
