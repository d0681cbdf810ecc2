/*
 * Parses the server's ISO text for a date, a time of day or a timestamp, with an optional offset
 * and BC, or ±infinity, into PartesDataHora. Leitor is a cursor over the bytes. lerData, lerHora
 * and lerFuso each consume one piece, in that order. The public function decides which pieces to
 * expect and requires that nothing is left. Every look at the text checks the index against its
 * size first.
 */
#include "db/TextoDataHora.h"

namespace qv::db {

namespace {
constexpr qint64 kMicrosPorSegundo = 1'000'000;

class Leitor {
public:
    explicit Leitor(QByteArrayView texto) : t_(texto) {}

    bool fim() const { return i_ >= t_.size(); }
    bool ve(char c, qsizetype adiante = 0) const {
        return i_ + adiante < t_.size() && t_[i_ + adiante] == c;
    }
    bool digitoEm(qsizetype adiante) const {
        return i_ + adiante < t_.size() && t_[i_ + adiante] >= '0' && t_[i_ + adiante] <= '9';
    }
    bool consome(char c) {
        if (!ve(c)) return false;
        ++i_;
        return true;
    }
    bool consome(QByteArrayView palavra) {
        if (!t_.sliced(i_).startsWith(palavra)) return false;
        i_ += palavra.size();
        return true;
    }
    // From minimo to maximo digits, and no further digit right after them.
    bool numero(int minimo, int maximo, qint64& valor, int* lidos = nullptr) {
        int n = 0;
        valor = 0;
        while (n < maximo && digitoEm(0)) {
            valor = valor * 10 + (t_[i_] - '0');
            ++i_;
            ++n;
        }
        if (lidos) *lidos = n;
        // Failing when a further digit follows keeps "123" from passing as a two-digit 12. The
        // cursor stays moved on, and every caller gives up after a failure.
        return n >= minimo && !digitoEm(0);
    }

private:
    QByteArrayView t_;
    qsizetype i_ = 0;
};

// The year is kept as printed; BC is applied once the suffix is seen.
struct DataLida {
    qint64 ano = 0, mes = 0, dia = 0;
};

bool lerData(Leitor& l, DataLida& d) {
    return l.numero(4, 7, d.ano) && l.consome('-') && l.numero(2, 2, d.mes) && l.consome('-') &&
           l.numero(2, 2, d.dia);
}

bool lerHora(Leitor& l, qint64& micros) {
    qint64 h = 0, m = 0, s = 0, fracao = 0;
    if (!(l.numero(2, 2, h) && l.consome(':') && l.numero(2, 2, m) && l.consome(':') &&
          l.numero(2, 2, s)))
        return false;
    if (l.consome('.')) {
        int casas = 0;
        if (!l.numero(1, 6, fracao, &casas)) return false;
        // Scales the fraction to microseconds: ".5" reads 5 with one place and becomes 500000.
        for (; casas < 6; ++casas)
            fracao *= 10;
    }
    // 24:00:00 is the only hour 24 let through. 10:15:03.123756 gives (10*60+15)*60+3 = 36903
    // seconds, so 36903123756 microseconds.
    if (m > 59 || s > 59 || h > 24 || (h == 24 && (m || s || fracao))) return false;
    micros = ((h * 60 + m) * 60 + s) * kMicrosPorSegundo + fracao;
    return true;
}

bool lerFuso(Leitor& l, int& fuso) {
    // The sign is checked before it is consumed. "-03:06:28" gives -(3*3600+6*60+28) = -11188
    // seconds, and minutes and seconds may be left out.
    const bool negativo = l.ve('-');
    if (!l.consome('+') && !l.consome('-')) return false;
    qint64 h = 0, m = 0, s = 0;
    if (!l.numero(2, 2, h)) return false;
    if (l.consome(':') && !l.numero(2, 2, m)) return false;
    if (l.consome(':') && !l.numero(2, 2, s)) return false;
    if (h > 15 || m > 59 || s > 59) return false;
    fuso = int((h * 60 + m) * 60 + s) * (negativo ? -1 : 1);
    return true;
}
} // namespace

std::optional<PartesDataHora> lerPartesDataHora(QByteArrayView texto) {
    PartesDataHora p;
    if (texto == "infinity" || texto == "-infinity") {
        p.infinito = texto.startsWith('-') ? -1 : 1;
        return p;
    }
    Leitor l(texto);
    DataLida data;
    // A date starts with at least four digits and a hyphen; a time with two and a colon.
    const bool temData = !l.ve(':', 2);
    if (temData) {
        if (!lerData(l, data)) return std::nullopt;
        // A blank starts a time only when a digit follows, so the " BC" of a bare date is left for
        // later.
        if (l.consome('T') || (l.ve(' ') && l.digitoEm(1) && l.consome(' '))) {
            qint64 micros = 0;
            // A timestamp cannot end the day at 24:00:00, though a bare time can.
            if (!lerHora(l, micros) || micros >= 24 * 3600 * kMicrosPorSegundo) return std::nullopt;
            p.micros = micros;
        }
    } else {
        qint64 micros = 0;
        if (!lerHora(l, micros)) return std::nullopt;
        p.micros = micros;
    }
    // An offset is read only after a time, never after a bare date.
    if (p.micros && (l.ve('+') || l.ve('-'))) {
        int fuso = 0;
        if (!lerFuso(l, fuso)) return std::nullopt;
        p.fuso = fuso;
    }
    const bool antesDeCristo = temData && l.consome(QByteArrayView(" BC"));
    if (!l.fim()) return std::nullopt;
    if (temData) {
        // QDate numbers 1 BC as -1, as the server prints it; there is no year 0.
        if (data.ano == 0) return std::nullopt;
        const int ano = int(antesDeCristo ? -data.ano : data.ano);
        const QDate dia(ano, int(data.mes), int(data.dia));
        // QDate rejects a day that does not exist in its month, such as 2018-02-30.
        if (!dia.isValid()) return std::nullopt;
        p.dia = dia;
    }
    return p;
}

} // namespace qv::db
