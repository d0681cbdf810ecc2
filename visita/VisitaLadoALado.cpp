#include "visita/VisitaLadoALado.h"

#include "db/Connection.h"
#include "logs/LogArquivo.h"
#include "visita/InterfaceLadoALado.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRecursiveMutex>
#include <QThread>
#include <QWaitCondition>

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace qv {

namespace {

// What the workers and the calling thread share.
struct Rodada {
    Rodada(const Visita& v, const PassagemCaixa& p, std::vector<TRegistroCaixa> c)
        : visita(v), passagem(p), caixas(std::move(c)) {}

    const Visita& visita;
    const PassagemCaixa& passagem;
    const std::vector<TRegistroCaixa> caixas;

    // Everything below under `trava`; `mudou` tells the calling thread.
    QMutex trava;
    QWaitCondition mudou;
    size_t proximo = 0;
    std::vector<size_t> emCurso;
    size_t concluidos = 0;
    int trabalhando = 0;
    bool parar = false;
    std::exception_ptr erro;

    // The walk's own interface and the stock connection's error event take
    // one call at a time, as they would from one thread.
    QRecursiveMutex travaUi;

    bool interrompido() const { return visita.interrompe && visita.interrompe->load(); }
    // With `trava` held: the first error is kept for the caller, and no
    // worker takes another terminal.
    void falhou(std::exception_ptr e) {
        if (!e) return;
        if (!erro) erro = e;
        parar = true;
    }
};

// One worker's thread. Not QThread::create: it needs std::future, which
// some MinGW thread models lack.
class Trabalhador : public QThread {
public:
    explicit Trabalhador(std::function<void()> trabalho) : trabalho_(std::move(trabalho)) {}

protected:
    void run() override { trabalho_(); }

private:
    std::function<void()> trabalho_;
};

// A connection like `origem`: its name, parameters and error event, the event
// run under the walk's lock.
std::unique_ptr<db::Connection> conexaoComo(const db::Connection& origem, QRecursiveMutex& trava) {
    auto conexao = std::make_unique<db::Connection>(origem.nome());
    conexao->defineModoDesconectado(true);
    conexao->defineParametros(origem.parametros());
    if (const db::Connection::TratadorErro& tratador = origem.tratadorErro())
        conexao->defineTratadorErro([tratador, &trava](const db::DbError& erro) {
            const QMutexLocker travado(&trava);
            tratador(erro);
        });
    return conexao;
}

// The next terminal for a worker; none once the list is done, a stop was
// asked for or another worker failed.
std::optional<size_t> proximaCaixa(Rodada& rodada) {
    const QMutexLocker trava(&rodada.trava);
    if (rodada.parar || rodada.interrompido() || rodada.proximo >= rodada.caixas.size())
        return std::nullopt;
    const size_t posicao = rodada.proximo++;
    rodada.emCurso.push_back(posicao);
    rodada.mudou.wakeAll();
    return posicao;
}

void terminaCaixa(Rodada& rodada, size_t posicao, std::exception_ptr erro) {
    const QMutexLocker trava(&rodada.trava);
    std::erase(rodada.emCurso, posicao);
    ++rodada.concluidos;
    rodada.falhou(erro);
    rodada.mudou.wakeAll();
}

void trabalha(Rodada& rodada) {
    const Visita& visita = rodada.visita;
    const Visitante& proprio = visita.proprio;
    const std::unique_ptr<db::Connection> terminal = conexaoComo(proprio.terminal, rodada.travaUi);
    const std::unique_ptr<db::Connection> central =
        proprio.central ? conexaoComo(*proprio.central, rodada.travaUi) : nullptr;
    const std::unique_ptr<db::Connection> estoque =
        proprio.estoque ? conexaoComo(*proprio.estoque, rodada.travaUi) : nullptr;
    std::optional<InterfaceLadoALado> ui;
    if (proprio.ui) ui.emplace(*proprio.ui, rodada.travaUi);
    Visitante visitante{*terminal, central.get(), estoque.get(), ui ? &*ui : nullptr, {}};
    if (proprio.aviso)
        visitante.aviso = [&rodada, &aviso = proprio.aviso](const QString& texto) {
            const QMutexLocker trava(&rodada.travaUi);
            aviso(texto);
        };
    while (const std::optional<size_t> posicao = proximaCaixa(rodada)) {
        const TRegistroCaixa& caixa = rodada.caixas[*posicao];
        std::exception_ptr erro;
        try {
            const LogArquivo::Origem origem(QStringLiteral("Caixa ") + caixa.numerocaixa);
            if (ui) ui->defineCaixa(caixa.numerocaixa);
            visitaCaixa(visita, visitante, caixa, rodada.passagem);
        } catch (...) {
            erro = std::current_exception();
        }
        terminaCaixa(rodada, *posicao, erro);
    }
}

// The walk's own interface, one call at a time with the workers'.
void naInterface(Rodada& rodada, const std::function<void(UserInterface&)>& chamada) {
    UserInterface* ui = rodada.visita.proprio.ui;
    if (!ui) return;
    const QMutexLocker trava(&rodada.travaUi);
    chamada(*ui);
}

// The calling thread: keeps the list's rows in progress and the progress bar
// up to date until every worker has ended.
void acompanha(Rodada& rodada, TListaCaixa& lista) {
    size_t mostrados = 0;
    std::vector<size_t> emCursoMostrado;
    QMutexLocker trava(&rodada.trava);
    for (;;) {
        const std::vector<size_t> emCurso = rodada.emCurso;
        const size_t concluidos = rodada.concluidos;
        const bool fim = rodada.trabalhando == 0;
        trava.unlock();
        // Between two terminals of every worker the rows stay as they were.
        if (emCurso != emCursoMostrado && !emCurso.empty()) {
            lista.defineEmCurso(emCurso);
            emCursoMostrado = emCurso;
        }
        naInterface(rodada, [&](UserInterface& ui) {
            for (size_t i = mostrados; i < concluidos; ++i)
                ui.AvancaProgresso();
        });
        mostrados = concluidos;
        trava.relock();
        if (fim) return;
        if (rodada.emCurso == emCursoMostrado && rodada.concluidos == mostrados &&
            rodada.trabalhando > 0)
            rodada.mudou.wait(&rodada.trava);
    }
}

} // namespace

void visitaLadoALado(TListaCaixa& lista, const Visita& visita, const PassagemCaixa& passagem) {
    Rodada rodada(visita, passagem, lista.registros());
    const int trabalhadores =
        int(std::min<size_t>(size_t(std::max(visita.simultaneos, 1)), rodada.caixas.size()));
    if (trabalhadores == 0) return;
    naInterface(rodada, [&](UserInterface& ui) { ui.IniciaProgresso(int(rodada.caixas.size())); });
    std::vector<std::unique_ptr<Trabalhador>> threads;
    rodada.trabalhando = trabalhadores;
    for (int i = 0; i < trabalhadores; ++i) {
        threads.emplace_back(std::make_unique<Trabalhador>([&rodada] {
            std::exception_ptr erro;
            try {
                trabalha(rodada);
            } catch (...) {
                erro = std::current_exception();
            }
            const QMutexLocker trava(&rodada.trava);
            rodada.falhou(erro);
            --rodada.trabalhando;
            rodada.mudou.wakeAll();
        }));
        threads.back()->start();
    }
    acompanha(rodada, lista);
    for (const auto& thread : threads)
        thread->wait();
    lista.defineEmCurso({});
    if (rodada.erro) std::rethrow_exception(rodada.erro);
}

} // namespace qv
