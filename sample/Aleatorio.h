#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <cstddef>
#include <vector>

namespace qv::sample {

// A small seeded generator with its own arithmetic: the standard
// distributions differ between library implementations, and the sample data
// must come out the same on every machine for the same seed.
class Aleatorio {
public:
    explicit Aleatorio(quint64 semente);

    // An independent stream for one part of the data (one table, say), so
    // that a change in how many rows one part draws leaves the others as they
    // were.
    Aleatorio ramo(quint64 rotulo) const;

    quint64 proximo();
    // Uniform in [minimo, maximo], both included.
    int inteiro(int minimo, int maximo);
    qint64 inteiroLongo(qint64 minimo, qint64 maximo);
    // Uniform in [minimo, maximo).
    double real(double minimo, double maximo);
    bool chance(double probabilidade);
    // Digits only, leading zeros kept.
    QString digitos(int quantidade);

    template <typename T> const T& escolhe(const std::vector<T>& itens) {
        return itens[indice(itens.size())];
    }
    const QString& escolhe(const QStringList& itens) {
        return itens[qsizetype(indice(size_t(itens.size())))];
    }
    size_t indice(size_t tamanho);

    template <typename T> void embaralha(std::vector<T>& itens) {
        for (size_t i = itens.size(); i > 1; --i)
            std::swap(itens[i - 1], itens[indice(i)]);
    }

private:
    quint64 estado_;
};

} // namespace qv::sample
