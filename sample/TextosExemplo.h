#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace qv::sample {

// Word lists the sample store is built from.

struct GrupoExemplo {
    QString setor;
    QString grupo;
};

// A line of goods: the words of its description, how it is sold and taxed.
struct FamiliaExemplo {
    int grupo;              // index into gruposExemplo()
    QString nome;           // "ARROZ BRANCO TIPO 1"
    QStringList embalagens; // "5KG", "1KG"; empty for goods sold by weight
    QString unidade;        // "UN" or "KG"
    QString ncm;
    double custoMinimo;
    double custoMaximo;
    bool substituicaoTributaria; // ICMS already collected upstream (CFOP 5405)
    bool cestaBasica;            // reduced rate under the tax reform
};

// A product sold by the unit but stocked by the bundle.
struct FardoExemplo {
    QString familia;        // nome of a family in familiasExemplo()
    QString unidadeVenda;   // "LATA 350ML"
    QString embalagemFardo; // "LATA 350ML FARDO C/12"
    int unidadesPorFardo;
    double custoUnidade;
};

struct NcmExemplo {
    QString ncm;
    QString descricao;
};

const std::vector<GrupoExemplo>& gruposExemplo();
const std::vector<FamiliaExemplo>& familiasExemplo();
const std::vector<FardoExemplo>& fardosExemplo();
const std::vector<NcmExemplo>& ncmsExemplo();
const QStringList& marcasExemplo();
const QStringList& variantesExemplo();
const QStringList& coresExemplo();
const QStringList& kitsExemplo();
const QStringList& adicionaisExemplo();

const QStringList& prenomesExemplo();
const QStringList& sobrenomesExemplo();
const QStringList& logradourosExemplo();
const QStringList& bairrosExemplo();
const QStringList& ramosComercioExemplo();

struct CidadeExemplo {
    int codigoIbge;
    QString nome;
    QString prefixoCep; // first five digits
};
const std::vector<CidadeExemplo>& cidadesExemplo(); // the first is the store's own

} // namespace qv::sample
