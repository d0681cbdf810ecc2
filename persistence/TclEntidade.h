#pragma once

#include <QString>

namespace qv {

class Clock;
class RegistroEntidade;

// Base of every entity: a plain object whose properties stand for the columns
// of one table. Each class declares its properties and their mapping once, in
// registra(); the framework reads that declaration for the metadata rules and
// the JSON form.
class TclEntidade {
public:
    virtual ~TclEntidade() = default;

    // The class's declaration, built on first use and shared by every object
    // of the class.
    const RegistroEntidade& registro() const;

    // Fills the entity from JSON text. Text that does not parse sets nothing;
    // a member whose value cannot be stored raises qv::Erro naming the
    // property, after the members before it were stored.
    void Parse(const QString& psJSON);
    QString ToJSON() const;

    // Reads the whole file (UTF-8) and parses it; raises qv::Erro when the
    // file cannot be read.
    void LoadFromFile(const QString& aFileName);
    // Writes ToJSON() to <pasta><Nome>_dd_MM_yyyy-HH_mm.json and returns the
    // file name without the folder. The plain form uses the program's folder
    // (the --pasta folder when given: ProgramPaths::doProcesso) and the
    // system clock.
    QString SaveToFile(const QString& Nome) const;
    QString SaveToFile(const QString& Nome, const QString& pasta, const Clock& relogio) const;

    // ToJSON() as gzip in Base64 text; ParseGzip takes that form back (text
    // that is not in it is parsed as it stands).
    QString ToGzip() const;
    void ParseGzip(const QString& vGzip);

protected:
    TclEntidade() = default;
    TclEntidade(const TclEntidade&) = default;
    TclEntidade& operator=(const TclEntidade&) = default;

    // Declares the class attributes and the properties in order. Called once
    // per class, on an object of the class, before any metadata is read.
    virtual void registra(RegistroEntidade& registro) const = 0;

    friend class CatalogoRegistros;
};

} // namespace qv
