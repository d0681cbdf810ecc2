#pragma once

#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

namespace qv {

namespace db {
class Connection;
}

// One offline terminal of the list.
struct TRegistroCaixa {
    long long codcaixa = 0;
    QString numerocaixa;
    QString ip;
    bool pdvoffline = false;
    QString nomedb;
    QDateTime datahoraexportacao; // invalid until the first export
    QDateTime datahoraimportacao; // invalid until the first import
};

// The terminal list: read-only rows of the central database with a cursor
// that the cycles walk and the main window's grid follows.
class TListaCaixa {
public:
    explicit TListaCaixa(db::Connection& central) : central_(central) {}

    static QString sql();
    // The from and where of the list (alias c for caixa), for other reads
    // that must see exactly the list's terminals.
    static QString origemOffline();

    // Reads the list again; the cursor goes to the first row.
    void Refresh();
    void Close();
    bool aberta() const { return aberta_; }

    const std::vector<TRegistroCaixa>& registros() const { return registros_; }
    void First();
    void Next();
    bool Eof() const { return !aberta_ || posicao_ >= registros_.size(); }
    // The current row; only valid while !Eof().
    const TRegistroCaixa& atual() const;
    size_t posicao() const { return posicao_; }

    // Rows being worked on side by side (positions, in the order they were
    // taken); empty on a walk one terminal at a time. The cursor moves to the
    // lowest, so a grid that follows the cursor keeps them in view; given
    // none, the walk has ended and the cursor goes past the last row, where a
    // walk one by one leaves it.
    const std::vector<size_t>& emCurso() const { return emCurso_; }
    void defineEmCurso(std::vector<size_t> posicoes);

    // Told whenever the rows or the cursor change (the window's grid listens).
    void defineAoMudar(std::function<void()> aoMudar) { aoMudar_ = std::move(aoMudar); }

private:
    void avisa() const;
    db::Connection& central_;
    std::vector<TRegistroCaixa> registros_;
    size_t posicao_ = 0;
    std::vector<size_t> emCurso_;
    bool aberta_ = false;
    std::function<void()> aoMudar_;
};

} // namespace qv
