/*
 * Moves an unpacked tree over a target folder as one transaction. listaOrigem lists the source,
 * and instalaArquivos walks that list through a Troca, which creates folders and renames files
 * into place while recording each step. A file already at a target is first renamed into a
 * temporary folder inside the target. Unless conclui is called, Troca's destructor undoes the
 * recorded steps in reverse.
 */
#include "selfupdate/InstalaArquivos.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace qv {

namespace {

struct Entrada {
    QString relativo;
    bool pasta;
};

// Folders before what they hold: sorted by path.
std::vector<Entrada> listaOrigem(const QString& origem) {
    const QDir raiz(origem);
    std::vector<Entrada> entradas;
    QDirIterator it(origem, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // A link to a folder counts as a file, so it is renamed as a whole rather than created as
        // a folder.
        entradas.push_back(
            {raiz.relativeFilePath(info.filePath()), info.isDir() && !info.isSymLink()});
    }
    std::sort(entradas.begin(), entradas.end(),
              [](const Entrada& a, const Entrada& b) { return a.relativo < b.relativo; });
    return entradas;
}

class Troca {
public:
    Troca(const QString& origem, const QString& destino)
        : origem_(origem), destino_(destino),
          guardados_(QDir(destino).filePath(QStringLiteral(".anterior-XXXXXX"))) {}
    ~Troca() {
        if (!concluida_) desfaz();
    }

    bool preparada() const { return guardados_.isValid(); }
    void conclui() { concluida_ = true; }
    const QString& motivo() const { return motivo_; }

    bool criaPasta(const QString& relativo) {
        const QFileInfo alvo(destino_.filePath(relativo));
        // An existing real folder is reused and not recorded, so undoing never removes a folder
        // that was already there.
        if (alvo.isDir() && !alvo.isSymLink()) return true;
        if (alvo.exists() || alvo.isSymLink())
            return falha(QStringLiteral("%1 existe e não é uma pasta").arg(relativo));
        const int barra = relativo.lastIndexOf(u'/');
        // Parents are created first, recursively. Each one is recorded, so undoing in reverse
        // removes children before parents.
        if (barra > 0 && !criaPasta(relativo.left(barra))) return false;
        if (!destino_.mkdir(relativo))
            return falha(QStringLiteral("não foi possível criar a pasta %1").arg(relativo));
        pastasCriadas_.push_back(relativo);
        return true;
    }

    bool move(const QString& relativo) {
        const int barra = relativo.lastIndexOf(u'/');
        if (barra > 0 && !criaPasta(relativo.left(barra))) return false;
        const QString alvo = destino_.filePath(relativo);
        const QFileInfo atual(alvo);
        QString guardado;
        // isSymLink catches a link whose target is missing, which exists() reports as absent.
        if (atual.exists() || atual.isSymLink()) {
            if (atual.isDir() && !atual.isSymLink())
                return falha(QStringLiteral("uma pasta ocupa o lugar de %1").arg(relativo));
            guardado = QDir(guardados_.path()).filePath(relativo);
            if (!QDir().mkpath(QFileInfo(guardado).absolutePath()) ||
                !QFile::rename(alvo, guardado))
                return falha(QStringLiteral("não foi possível afastar %1").arg(relativo));
        }
        // If the new file cannot be moved in, the set-aside original is put back at once, because
        // this step is not yet recorded for undo.
        if (!QFile::rename(origem_.filePath(relativo), alvo)) {
            if (!guardado.isEmpty()) QFile::rename(guardado, alvo);
            return falha(QStringLiteral("não foi possível substituir %1").arg(relativo));
        }
        feitos_.push_back({alvo, guardado});
        return true;
    }

private:
    struct Feito {
        QString alvo;
        QString guardado; // empty: nothing was there before
    };

    bool falha(const QString& motivo) {
        motivo_ = motivo;
        return false;
    }

    void desfaz() {
        // Newest first, so each file is removed and its original restored before the folders
        // created for it are removed. rmdir removes only folders left empty.
        for (auto f = feitos_.rbegin(); f != feitos_.rend(); ++f) {
            QFile::remove(f->alvo);
            if (!f->guardado.isEmpty()) QFile::rename(f->guardado, f->alvo);
        }
        for (auto p = pastasCriadas_.rbegin(); p != pastasCriadas_.rend(); ++p)
            destino_.rmdir(*p);
    }

    QDir origem_;
    QDir destino_;
    QTemporaryDir guardados_;
    std::vector<Feito> feitos_;
    std::vector<QString> pastasCriadas_;
    QString motivo_;
    bool concluida_ = false;
};

} // namespace

bool instalaArquivos(const QString& origem, const QString& destino, QString* motivo) {
    Troca troca(origem, destino);
    // If the set-aside folder could not be created, no entry is tried and motivo stays empty,
    // which gives the generic message below.
    bool ok = troca.preparada();
    for (const Entrada& e : listaOrigem(origem)) {
        if (!ok) break;
        ok = e.pasta ? troca.criaPasta(e.relativo) : troca.move(e.relativo);
    }
    if (ok)
        troca.conclui();
    else if (motivo)
        *motivo = troca.motivo().isEmpty()
                      ? QStringLiteral("não foi possível preparar a troca de arquivos")
                      : troca.motivo();
    return ok;
}

} // namespace qv
