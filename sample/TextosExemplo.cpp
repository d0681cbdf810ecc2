/*
 * Fixed Portuguese word lists from which a sample store is put together: product groups, product
 * families, bundles, tax-code descriptions, brands, names, addresses and cities. Each accessor
 * builds its table once in a function-local static and returns a const reference that stays valid
 * afterwards. The tables refer to one another by position or by text. A family names its group by
 * an index into gruposExemplo(), a bundle names its family by its exact nome, and a family's ncm
 * matches an entry of ncmsExemplo(). Reordering or respelling one table therefore changes what the
 * others point at.
 */
#include "sample/TextosExemplo.h"

namespace qv::sample {

namespace {
// Every literal in this file has accented letters written as UTF-8 in the source, so each one goes
// through fromUtf8. Reading them as Latin-1 would turn each accented letter into two wrong
// characters.
QString t(const char* texto) {
    return QString::fromUtf8(texto);
}
// Builds a QStringList in the order given and converts each literal the same way as t(). An empty
// brace list yields an empty QStringList.
QStringList lista(std::initializer_list<const char*> textos) {
    QStringList l;
    for (const char* x : textos)
        l << QString::fromUtf8(x);
    return l;
}
} // namespace

// An entry's position is its identity, because FamiliaExemplo::grupo holds an index into this
// vector. The trailing index comments must stay in step with the entries. Inserting or removing an
// entry shifts the group of every family that points past it. Entries of the same sector sit next
// to each other.
const std::vector<GrupoExemplo>& gruposExemplo() {
    // The static is built on the first call only. C++ guarantees this initialisation runs once
    // even when several threads call at the same time, and later calls return the same vector.
    static const std::vector<GrupoExemplo> grupos = {
        {t("MERCEARIA"), t("GRÃOS E CEREAIS")},                // 0
        {t("MERCEARIA"), t("MASSAS")},                         // 1
        {t("MERCEARIA"), t("ÓLEOS E AZEITES")},                // 2
        {t("MERCEARIA"), t("MATINAIS")},                       // 3
        {t("MERCEARIA"), t("BISCOITOS")},                      // 4
        {t("MERCEARIA"), t("ENLATADOS E CONSERVAS")},          // 5
        {t("MERCEARIA"), t("TEMPEROS E CONDIMENTOS")},         // 6
        {t("BEBIDAS"), t("REFRIGERANTES")},                    // 7
        {t("BEBIDAS"), t("ÁGUAS")},                            // 8
        {t("BEBIDAS"), t("SUCOS E NÉCTARES")},                 // 9
        {t("BEBIDAS"), t("CERVEJAS")},                         // 10
        {t("BEBIDAS"), t("DESTILADOS")},                       // 11
        {t("HORTIFRÚTI"), t("FRUTAS")},                        // 12
        {t("HORTIFRÚTI"), t("LEGUMES E VERDURAS")},            // 13
        {t("AÇOUGUE"), t("BOVINOS")},                          // 14
        {t("AÇOUGUE"), t("AVES")},                             // 15
        {t("AÇOUGUE"), t("SUÍNOS E EMBUTIDOS")},               // 16
        {t("FRIOS E LATICÍNIOS"), t("LEITES")},                // 17
        {t("FRIOS E LATICÍNIOS"), t("QUEIJOS E FRIOS")},       // 18
        {t("FRIOS E LATICÍNIOS"), t("IOGURTES E SOBREMESAS")}, // 19
        {t("PADARIA"), t("PÃES")},                             // 20
        {t("PADARIA"), t("BOLOS E DOCES")},                    // 21
        {t("LIMPEZA"), t("LAVANDERIA")},                       // 22
        {t("LIMPEZA"), t("LIMPEZA GERAL")},                    // 23
        {t("HIGIENE E PERFUMARIA"), t("HIGIENE BUCAL")},       // 24
        {t("HIGIENE E PERFUMARIA"), t("CABELOS")},             // 25
        {t("HIGIENE E PERFUMARIA"), t("PAPÉIS E FRALDAS")},    // 26
        {t("BAZAR E UTILIDADES"), t("VESTUÁRIO")},             // 27
        {t("BAZAR E UTILIDADES"), t("UTILIDADES DOMÉSTICAS")}, // 28
        {t("BAZAR E UTILIDADES"), t("CESTAS E KITS")},         // 29
        {t("LANCHONETE"), t("ADICIONAIS")},                    // 30
    };
    // The reference points at the static, so callers may keep it across calls without copying.
    return grupos;
}

// Fields follow the declaration order of FamiliaExemplo: group index, name, packages, unit, NCM,
// minimum and maximum cost, then the substitution and basic-basket flags. For the first entry,
// group 0 is GRÃOS E CEREAIS, it comes in three packages, and its cost lies between 4.5 and 28.
const std::vector<FamiliaExemplo>& familiasExemplo() {
    // Goods sold by the kilogram pass {} for the packages and "KG" as the unit. Every other entry
    // has at least one package and the unit "UN". In each entry custoMinimo is below custoMaximo,
    // and group indices stay between 0 and 28. Every ncm used here has a matching entry in
    // ncmsExemplo().
    static const std::vector<FamiliaExemplo> familias = {
        {0, t("ARROZ BRANCO TIPO 1"), lista({"1KG", "2KG", "5KG"}), t("UN"), t("10063021"), 4.5, 28,
         false, true},
        {0, t("ARROZ PARBOILIZADO"), lista({"1KG", "5KG"}), t("UN"), t("10063021"), 5, 30, false,
         true},
        {0, t("FEIJÃO CARIOCA TIPO 1"), lista({"1KG", "2KG"}), t("UN"), t("07133319"), 6, 16, false,
         true},
        {0, t("FEIJÃO PRETO TIPO 1"), lista({"1KG"}), t("UN"), t("07133319"), 6, 12, false, true},
        {0, t("AÇÚCAR CRISTAL"), lista({"1KG", "2KG", "5KG"}), t("UN"), t("17019900"), 3.5, 20,
         false, true},
        {0, t("AÇÚCAR REFINADO"), lista({"1KG"}), t("UN"), t("17019900"), 3.8, 7, false, true},
        {0, t("FARINHA DE TRIGO"), lista({"1KG", "5KG"}), t("UN"), t("11010010"), 4, 22, false,
         true},
        {0, t("FARINHA DE MANDIOCA"), lista({"500G", "1KG"}), t("UN"), t("11062000"), 4, 10, false,
         true},
        {0, t("FUBÁ MIMOSO"), lista({"500G", "1KG"}), t("UN"), t("11022000"), 2.5, 6, false, true},
        {1, t("MACARRÃO ESPAGUETE"), lista({"500G", "1KG"}), t("UN"), t("19021900"), 2.8, 9, false,
         true},
        {1, t("MACARRÃO PARAFUSO"), lista({"500G"}), t("UN"), t("19021900"), 2.8, 6, false, true},
        {1, t("MACARRÃO INSTANTÂNEO GALINHA"), lista({"85G"}), t("UN"), t("19023000"), 1, 2.5,
         false, false},
        {2, t("ÓLEO DE SOJA"), lista({"900ML"}), t("UN"), t("15079011"), 5, 9, false, true},
        {2, t("AZEITE DE OLIVA EXTRAVIRGEM"), lista({"250ML", "500ML"}), t("UN"), t("15091000"), 18,
         45, false, false},
        {3, t("CAFÉ TORRADO E MOÍDO"), lista({"250G", "500G"}), t("UN"), t("09012100"), 9, 30,
         false, true},
        {3, t("ACHOCOLATADO EM PÓ"), lista({"400G", "800G"}), t("UN"), t("18069000"), 5, 14, false,
         false},
        {3, t("AVEIA EM FLOCOS"), lista({"200G", "500G"}), t("UN"), t("11041200"), 3, 9, false,
         false},
        {4, t("BISCOITO CREAM CRACKER"), lista({"200G", "400G"}), t("UN"), t("19053100"), 2.5, 7,
         false, false},
        {4, t("BISCOITO RECHEADO CHOCOLATE"), lista({"130G"}), t("UN"), t("19053100"), 1.5, 4,
         false, false},
        {4, t("BISCOITO MAISENA"), lista({"200G"}), t("UN"), t("19053100"), 2.2, 5, false, false},
        {5, t("MILHO VERDE EM CONSERVA"), lista({"170G"}), t("UN"), t("20058000"), 2.5, 5, false,
         false},
        {5, t("SARDINHA EM ÓLEO"), lista({"125G"}), t("UN"), t("16041310"), 3.5, 8, false, false},
        {5, t("MOLHO DE TOMATE TRADICIONAL"), lista({"300G", "340G"}), t("UN"), t("21032010"), 1.8,
         4.5, false, false},
        {6, t("SAL REFINADO IODADO"), lista({"1KG"}), t("UN"), t("25010020"), 1.2, 3, false, true},
        {6, t("VINAGRE DE ÁLCOOL"), lista({"750ML"}), t("UN"), t("22090000"), 1.8, 4, false, false},
        {6, t("MAIONESE TRADICIONAL"), lista({"250G", "500G"}), t("UN"), t("21039021"), 4, 11, true,
         false},
        {7, t("REFRIGERANTE COLA"), lista({"350ML", "600ML", "2L"}), t("UN"), t("22021000"), 2, 9,
         true, false},
        {7, t("REFRIGERANTE GUARANÁ"), lista({"350ML", "2L"}), t("UN"), t("22021000"), 2, 8, true,
         false},
        {8, t("ÁGUA MINERAL SEM GÁS"), lista({"500ML", "1,5L", "5L"}), t("UN"), t("22011000"), 0.8,
         7, true, false},
        {8, t("ÁGUA MINERAL COM GÁS"), lista({"500ML"}), t("UN"), t("22011000"), 1, 3, true, false},
        {9, t("NÉCTAR DE UVA"), lista({"1L"}), t("UN"), t("22029900"), 3.5, 8, true, false},
        {9, t("SUCO INTEGRAL DE LARANJA"), lista({"900ML"}), t("UN"), t("20091200"), 7, 14, false,
         false},
        {10, t("CERVEJA PILSEN"), lista({"350ML", "473ML", "600ML"}), t("UN"), t("22030000"), 2.2,
         8, true, false},
        {10, t("CERVEJA PURO MALTE"), lista({"350ML", "600ML"}), t("UN"), t("22030000"), 3, 10,
         true, false},
        {11, t("CACHAÇA ENVELHECIDA"), lista({"700ML", "1L"}), t("UN"), t("22084000"), 12, 60, true,
         false},
        {12, t("BANANA PRATA"), {}, t("KG"), t("08039000"), 2.5, 5, false, true},
        {12, t("MAÇÃ FUJI"), {}, t("KG"), t("08081000"), 5, 10, false, true},
        {12, t("LARANJA PERA"), {}, t("KG"), t("08051000"), 2, 4.5, false, true},
        {13, t("TOMATE ITALIANO"), {}, t("KG"), t("07020000"), 3, 8, false, true},
        {13, t("BATATA INGLESA"), {}, t("KG"), t("07019000"), 2.5, 6, false, true},
        {13, t("CEBOLA"), {}, t("KG"), t("07031019"), 2.5, 6, false, true},
        {14, t("CARNE BOVINA ACÉM"), {}, t("KG"), t("02013000"), 22, 32, false, true},
        {14, t("CARNE BOVINA PICANHA"), {}, t("KG"), t("02013000"), 55, 80, false, false},
        {14, t("CARNE MOÍDA PATINHO"), {}, t("KG"), t("02013000"), 30, 42, false, true},
        {15, t("FILÉ DE PEITO DE FRANGO"), {}, t("KG"), t("02071200"), 14, 22, false, true},
        {15, t("COXA E SOBRECOXA DE FRANGO"), {}, t("KG"), t("02071200"), 9, 14, false, true},
        {16, t("LINGUIÇA TOSCANA"), {}, t("KG"), t("16010000"), 15, 25, true, false},
        {16, t("BACON EM CUBOS"), {}, t("KG"), t("02101900"), 28, 40, false, false},
        {17, t("LEITE UHT INTEGRAL"), lista({"1L"}), t("UN"), t("04011010"), 3.5, 6, false, true},
        {17, t("LEITE UHT DESNATADO"), lista({"1L"}), t("UN"), t("04011010"), 3.8, 6.5, false,
         true},
        {18, t("QUEIJO MUSSARELA FATIADO"), {}, t("KG"), t("04069020"), 30, 48, false, false},
        {18, t("PRESUNTO COZIDO FATIADO"), {}, t("KG"), t("16024100"), 22, 36, true, false},
        {18, t("MANTEIGA COM SAL"), lista({"200G"}), t("UN"), t("04051000"), 8, 16, false, true},
        {18, t("OVOS BRANCOS"), lista({"BANDEJA C/12", "BANDEJA C/30"}), t("UN"), t("04072100"), 6,
         22, false, true},
        {19, t("IOGURTE NATURAL INTEGRAL"), lista({"170G"}), t("UN"), t("04032000"), 2, 4, false,
         false},
        {19, t("BEBIDA LÁCTEA MORANGO"), lista({"900G"}), t("UN"), t("04039000"), 4, 8, false,
         false},
        {20, t("PÃO FRANCÊS"), {}, t("KG"), t("19059090"), 9, 16, false, true},
        {20, t("PÃO DE FORMA TRADICIONAL"), lista({"500G"}), t("UN"), t("19059010"), 5, 10, false,
         false},
        {21, t("BOLO CASEIRO DE FUBÁ"), lista({"400G"}), t("UN"), t("19059020"), 6, 14, false,
         false},
        {22, t("SABÃO EM PÓ"), lista({"800G", "1,6KG"}), t("UN"), t("34022000"), 7, 25, false,
         false},
        {22, t("AMACIANTE DE ROUPAS"), lista({"2L"}), t("UN"), t("38099190"), 6, 15, false, false},
        {23, t("DETERGENTE LÍQUIDO NEUTRO"), lista({"500ML"}), t("UN"), t("34022000"), 1.5, 3.5,
         false, false},
        {23, t("ÁGUA SANITÁRIA"), lista({"1L", "2L"}), t("UN"), t("28289011"), 2, 6, false, false},
        {23, t("DESINFETANTE LAVANDA"), lista({"500ML", "2L"}), t("UN"), t("38089419"), 2.5, 9,
         false, false},
        {24, t("CREME DENTAL COM FLÚOR"), lista({"90G"}), t("UN"), t("33061000"), 2, 6, true,
         false},
        {24, t("ESCOVA DENTAL MACIA"), lista({"UNIDADE"}), t("UN"), t("96032100"), 3, 12, true,
         false},
        {25, t("XAMPU CABELOS NORMAIS"), lista({"350ML"}), t("UN"), t("33051000"), 6, 18, true,
         false},
        {25, t("CONDICIONADOR HIDRATAÇÃO"), lista({"350ML"}), t("UN"), t("33059000"), 7, 20, true,
         false},
        {26, t("PAPEL HIGIÊNICO FOLHA DUPLA"), lista({"C/4", "C/12"}), t("UN"), t("48181000"), 4,
         20, true, false},
        {26, t("FRALDA DESCARTÁVEL INFANTIL G"), lista({"C/30"}), t("UN"), t("96190000"), 30, 60,
         true, false},
        {26, t("SABONETE EM BARRA"), lista({"85G"}), t("UN"), t("34011190"), 1.2, 4, true, false},
        {28, t("PANO DE PRATO ALGODÃO"), lista({"UNIDADE"}), t("UN"), t("63026000"), 3, 9, false,
         false},
        {28, t("ESPONJA DUPLA FACE"), lista({"C/3"}), t("UN"), t("39249000"), 2, 5, false, false},
    };
    // Like every accessor here, it hands back the same static object on each call.
    return familias;
}

// Bundles are joined to families by text, so familia must equal a family's nome character for
// character, accents included; each entry here matches one. unidadesPorFardo is how many selling
// units one bundle holds. The first entry has 12 cans at 2.6 each, which comes to 31.2 for the
// whole bundle.
const std::vector<FardoExemplo>& fardosExemplo() {
    // A bundle carries one unit cost, while a family carries a cost range.
    static const std::vector<FardoExemplo> fardos = {
        {t("CERVEJA PILSEN"), t("LATA 350ML"), t("LATA 350ML FARDO C/12"), 12, 2.6},
        {t("REFRIGERANTE COLA"), t("LATA 350ML"), t("LATA 350ML FARDO C/6"), 6, 2.3},
        {t("ÁGUA MINERAL SEM GÁS"), t("GARRAFA 500ML"), t("GARRAFA 500ML FARDO C/12"), 12, 0.9},
        {t("OVOS BRANCOS"), t("UNIDADE"), t("BANDEJA C/30"), 30, 0.55},
        {t("LEITE UHT INTEGRAL"), t("CAIXA 1L"), t("CAIXA 1L C/12"), 12, 3.9},
        {t("CERVEJA PURO MALTE"), t("LONG NECK 355ML"), t("LONG NECK 355ML CAIXA C/24"), 24, 4.4},
    };
    return fardos;
}

// Codes are kept as eight-character text rather than numbers so that a leading zero, as in
// 02013000, survives. A numeric type would shorten it to seven digits, so any lookup needs the
// exact string.
const std::vector<NcmExemplo>& ncmsExemplo() {
    // Descriptions keep their accents and mixed case, unlike the upper-case family names.
    static const std::vector<NcmExemplo> ncms = {
        {t("02013000"),
         t("Carnes de animais da espécie bovina, desossadas, frescas ou refrigeradas")},
        {t("02071200"), t("Carnes de galos e galinhas, não cortadas em pedaços, congeladas")},
        {t("02101900"), t("Outras carnes da espécie suína, salgadas ou defumadas")},
        {t("04011010"), t("Leite UHT (Ultra High Temperature)")},
        {t("04032000"), t("Iogurte")},
        {t("04039000"), t("Outros leitelhos, leites e cremes coalhados ou fermentados")},
        {t("04051000"), t("Manteiga")},
        {t("04069020"), t("Queijo de massa semidura")},
        {t("04072100"), t("Ovos frescos de galinhas")},
        {t("07019000"), t("Batatas frescas ou refrigeradas, exceto para semeadura")},
        {t("07020000"), t("Tomates, frescos ou refrigerados")},
        {t("07031019"), t("Outras cebolas, frescas ou refrigeradas")},
        {t("07133319"), t("Feijão comum, seco, em grão, exceto para semeadura")},
        {t("08039000"), t("Bananas frescas ou secas")},
        {t("08051000"), t("Laranjas frescas ou secas")},
        {t("08081000"), t("Maçãs frescas")},
        {t("09012100"), t("Café torrado, não descafeinado")},
        {t("10063021"), t("Arroz semibranqueado ou branqueado, parboilizado, polido ou brunido")},
        {t("11010010"), t("Farinha de trigo")},
        {t("11022000"), t("Farinha de milho")},
        {t("11041200"), t("Grãos esmagados ou em flocos, de aveia")},
        {t("11062000"), t("Farinhas de sagu ou das raízes ou tubérculos da posição 07.14")},
        {t("15079011"),
         t("Óleo de soja refinado, em recipientes com capacidade inferior ou igual a 5 l")},
        {t("15091000"), t("Azeite de oliva virgem")},
        {t("16010000"), t("Enchidos e produtos semelhantes, de carne, de miudezas ou de sangue")},
        {t("16024100"), t("Pernas e respectivos pedaços, da espécie suína, preparados")},
        {t("16041310"), t("Sardinhas em conserva")},
        {t("17019900"), t("Outros açúcares de cana ou de beterraba, no estado sólido")},
        {t("18069000"), t("Outras preparações alimentícias que contenham cacau")},
        {t("19021900"), t("Outras massas alimentícias não cozidas, nem recheadas")},
        {t("19023000"), t("Outras massas alimentícias")},
        {t("19053100"), t("Bolachas e biscoitos, adicionados de edulcorante")},
        {t("19059010"), t("Pão de forma")},
        {t("19059020"), t("Bolos industrializados")},
        {t("19059090"), t("Outros produtos de padaria")},
        {t("20058000"), t("Milho doce preparado ou conservado, não congelado")},
        {t("20091200"), t("Suco de laranja, não congelado, com valor Brix não superior a 20")},
        {t("21032010"), t("Ketchup e outros molhos de tomate")},
        {t("21039021"), t("Maionese")},
        {t("22011000"), t("Águas minerais e águas gaseificadas")},
        {t("22021000"), t("Águas, incluindo as minerais e as gaseificadas, adicionadas de açúcar "
                          "ou de outros edulcorantes ou aromatizadas")},
        {t("22029900"), t("Outras bebidas não alcoólicas")},
        {t("22030000"), t("Cervejas de malte")},
        {t("22084000"),
         t("Rum e outras aguardentes provenientes da destilação de produtos da cana-de-açúcar")},
        {t("22090000"), t("Vinagres e seus sucedâneos obtidos a partir do ácido acético")},
        {t("25010020"), t("Sal de mesa")},
        {t("28289011"), t("Hipoclorito de sódio")},
        {t("33051000"), t("Xampus")},
        {t("33059000"), t("Outras preparações capilares")},
        {t("33061000"), t("Dentifrícios")},
        {t("34011190"), t("Outros sabões, produtos e preparações orgânicos tensoativos, em barras, "
                          "pedaços ou figuras moldados")},
        {t("34022000"), t("Preparações acondicionadas para venda a retalho")},
        {t("38089419"), t("Outros desinfetantes")},
        {t("38099190"), t("Outros agentes de apresto ou de acabamento para a indústria têxtil")},
        {t("39249000"), t("Outros artigos de uso doméstico, de plásticos")},
        {t("48181000"), t("Papel higiênico")},
        {t("61091000"), t("Camisetas de malha, de algodão")},
        {t("61159500"), t("Meias de algodão")},
        {t("63026000"), t("Roupas de toucador ou de cozinha, de tecidos atoalhados de algodão")},
        {t("64022000"), t("Calçados com parte superior em tiras fixadas à sola por pregos")},
        {t("96032100"), t("Escovas de dentes")},
        {t("96190000"), t("Absorventes e tampões higiênicos, cueiros e fraldas")},
        {t("21069090"), t("Outras preparações alimentícias")},
    };
    return ncms;
}

// Twelve brand names, all in upper case like the family names.
const QStringList& marcasExemplo() {
    static const QStringList m =
        lista({"BOM GRÃO", "SABOR DO CAMPO", "VALE DOURADO", "BOA MESA", "RECANTO MINEIRO",
               "ESTRELA DO SUL", "TERRA NOSSA", "CASA NOBRE", "PRIMAVERA", "SOL NASCENTE",
               "SERRA AZUL", "FAZENDA VELHA"});
    return m;
}

const QStringList& variantesExemplo() {
    // Three of the ten entries are empty strings, so the list mixes "no variant" with seven
    // variant words. If each entry is equally likely, a draw gives no variant three times in ten.
    static const QStringList v = lista({"", "", "", "TRADICIONAL", "INTEGRAL", "LIGHT", "ZERO",
                                        "PREMIUM", "ORGÂNICO", "ECONÔMICO"});
    return v;
}

const QStringList& coresExemplo() {
    // Six colour words in the feminine form.
    static const QStringList c = lista({"BRANCA", "PRETA", "AZUL", "VERMELHA", "CINZA", "VERDE"});
    return c;
}

const QStringList& kitsExemplo() {
    // Seven names of kits and baskets.
    static const QStringList k =
        lista({"CESTA BÁSICA PEQUENA", "CESTA BÁSICA GRANDE", "KIT CHURRASCO", "KIT CAFÉ DA MANHÃ",
               "KIT LIMPEZA", "KIT HIGIENE", "CESTA DE NATAL"});
    return k;
}

const QStringList& adicionaisExemplo() {
    // Four add-on names.
    static const QStringList a = lista(
        {"ADICIONAL QUEIJO", "ADICIONAL BACON", "ADICIONAL PRESUNTO", "PORÇÃO EXTRA DE LINGUIÇA"});
    return a;
}

const QStringList& prenomesExemplo() {
    // Forty first names. Combined with the forty surnames of sobrenomesExemplo(), they give 40 ×
    // 40 = 1600 distinct first-name and surname pairs.
    static const QStringList p =
        lista({"Maria",  "José",    "Ana",      "João",    "Antônio",   "Francisca", "Carlos",
               "Paulo",  "Adriana", "Lucas",    "Juliana", "Marcos",    "Patrícia",  "Luiz",
               "Aline",  "Gabriel", "Sandra",   "Rafael",  "Camila",    "Pedro",     "Fernanda",
               "Daniel", "Márcia",  "Eduardo",  "Letícia", "Rodrigo",   "Vanessa",   "Bruno",
               "Simone", "Thiago",  "Luciana",  "Gustavo", "Cristiane", "Felipe",    "Renata",
               "André",  "Beatriz", "Raimundo", "Tereza",  "Sebastião"});
    return p;
}

const QStringList& sobrenomesExemplo() {
    // Forty surnames: five rows of seven plus a row of five.
    static const QStringList s = lista(
        {"Silva",   "Santos",     "Oliveira", "Souza",     "Rodrigues", "Ferreira", "Alves",
         "Pereira", "Lima",       "Gomes",    "Costa",     "Ribeiro",   "Martins",  "Carvalho",
         "Almeida", "Lopes",      "Soares",   "Fernandes", "Vieira",    "Barbosa",  "Rocha",
         "Dias",    "Nascimento", "Andrade",  "Moreira",   "Nunes",     "Marques",  "Machado",
         "Mendes",  "Freitas",    "Cardoso",  "Ramos",     "Gonçalves", "Santana",  "Teixeira",
         "Moura",   "Araújo",     "Batista",  "Campos",    "Pinto"});
    return s;
}

const QStringList& logradourosExemplo() {
    // Eighteen street names, each with its street type (Rua, Avenida or Travessa) included in the
    // text.
    static const QStringList l =
        lista({"Rua das Flores", "Avenida Brasil", "Rua Sete de Setembro", "Rua Quinze de Novembro",
               "Avenida Getúlio Vargas", "Rua Tiradentes", "Rua São José", "Rua Santa Luzia",
               "Avenida das Amoreiras", "Rua Barão de Jaguara", "Rua Dom Pedro II", "Rua dos Ipês",
               "Rua José Bonifácio", "Avenida Norte-Sul", "Rua Maria Monteiro",
               "Travessa do Comércio", "Rua Padre Anchieta", "Rua das Palmeiras"});
    return l;
}

const QStringList& bairrosExemplo() {
    // Twelve district names.
    static const QStringList b =
        lista({"Centro", "Jardim Primavera", "Vila Nova", "Cambuí", "Taquaral",
               "Jardim das Oliveiras", "Parque Industrial", "Vila Industrial", "Jardim Santa Rita",
               "Bosque", "Jardim Aurélia", "Vila Georgina"});
    return b;
}

const QStringList& ramosComercioExemplo() {
    // Seven kinds of small business, written in mixed case.
    static const QStringList r = lista({"Mercadinho", "Lanchonete", "Padaria", "Restaurante",
                                        "Bar e Mercearia", "Pastelaria", "Cantina"});
    return r;
}

// Each city carries its numeric municipal code, its name and a five-digit postal prefix held as
// text. If the emitente's city is one of these, leCadastros divides its code by 100000 to get uf.
// For 3509502 that gives 35, the same as the default uf in CadastrosTerminal.
const std::vector<CidadeExemplo>& cidadesExemplo() {
    static const std::vector<CidadeExemplo> c = {
        {3509502, t("Campinas"), t("13010")},
        {3552403, t("Sumaré"), t("13170")},
        {3519071, t("Hortolândia"), t("13183")},
        {3556206, t("Valinhos"), t("13270")},
    };
    return c;
}

} // namespace qv::sample
