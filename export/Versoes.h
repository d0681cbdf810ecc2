#pragma once

#include <array>
#include <cstddef>

namespace qv {

// The tables whose terminal copy is versioned, in the order of the held
// versions (the order in which they are saved).
enum class Versao {
    Configuracao,
    Configuracao2,
    ConfiguracaoNfce,
    Funcionario,
    ModeloSerie,
    Caixa,
    Emitente,
    Cliente,
    PlanoConta,
    FormaPagamento,
    Cfop,
    AliquotaEcf,
    Setor,
    Grupo,
    Produto,
    CodigoBarra,
    ProdutoOrigemFinal,
    Promocao,
    PromocaoProduto,
    CorCaixa,
    ConfigScanntech,
    PromocaoScanntech,
    RtCst,
    RtCclassTrib,
};
inline constexpr int kQuantidadeVersoes = 24;

// A change log and the version column that follows it on the terminal.
struct ColunaVersao {
    const char* changeLog; // offline_produto
    const char* coluna;    // versao_produto
    int versao;            // index in the held versions; -1 for regimetributario
};

// The 25 change logs in the order of the central maxima: the 24 held ones
// and regimetributario, whose maximum is read and never used.
const std::array<ColunaVersao, 25>& colunasVersao();

// One number per versioned table: held versions of a terminal, or the
// central maxima of a cycle.
struct VetorVersoes {
    std::array<long long, kQuantidadeVersoes> valores{};

    long long& operator[](Versao v) { return valores[std::size_t(v)]; }
    long long operator[](Versao v) const { return valores[std::size_t(v)]; }
    void preenche(long long valor) { valores.fill(valor); }
};

} // namespace qv
