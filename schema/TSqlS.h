#pragma once

#include "schema/TSql.h"

#include <QStringList>
#include <memory>
#include <vector>

namespace qv {

class TAtualizacaoBanco;

// The ordered scripts; position i holds the script of schema version i.
class TSqlS {
public:
    explicit TSqlS(TAtualizacaoBanco* dono = nullptr) : dono_(dono) {}

    TAtualizacaoBanco* dono() const { return dono_; }
    int Count() const { return int(itens_.size()); }
    // Raises std::out_of_range outside 0..Count()-1.
    const TSql& GetSQLBanco(int indice) const;
    void SetSQLBanco(int indice, const TSql& item);
    const TSql& SQLBanco(int indice) const { return GetSQLBanco(indice); }
    // Appends a new empty script and returns it.
    TSql& Add();

private:
    TAtualizacaoBanco* dono_;
    std::vector<std::unique_ptr<TSql>> itens_;
};

} // namespace qv
