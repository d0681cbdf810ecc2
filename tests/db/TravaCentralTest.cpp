#include "DerrubaSessao.h"
#include "support/TestDatabase.h"

#include "connections/TravaCentral.h"

#include <QElapsedTimer>

#include <thread>

namespace qv::test {
namespace {

using namespace std::chrono_literals;
using Resultado = TravaCentral::Resultado;

class TravaCentralTest : public DatabaseTest {
protected:
    std::unique_ptr<TravaCentral> nova() {
        return std::make_unique<TravaCentral>(parametros(), TravaCentral::Recurso::Ciclos);
    }
    // The server process whose session holds the cycles' lock, or 0.
    long long processoDetentor() {
        return conexao()
            .executa(QStringLiteral("select coalesce(max(pid), 0) from pg_locks where locktype = "
                                    "'advisory' and granted "
                                    "and classid = :c::int::oid and objid = 1 and objsubid = 2"),
                     {{QStringLiteral("c"), TravaCentral::kClasse}})
            .valor(0, 0)
            .toLongLong();
    }
};

TEST_F(TravaCentralTest, SecondHolderWaitsItsLimitThenGivesUpAndGetsItOnceTheFirstLetsGo) {
    auto primeira = nova();
    ASSERT_EQ(primeira->adquire({}), Resultado::Obtida);
    EXPECT_TRUE(primeira->obtida());

    const auto segunda = nova();
    QStringList avisos;
    TravaCentral::Espera espera;
    espera.limite = 600ms;
    espera.aoEsperar = [&](const QString& detentor) { avisos << detentor; };
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_EQ(segunda->adquire(espera), Resultado::Ocupada);
    EXPECT_GE(relogio.elapsed(), 600);
    EXPECT_LT(relogio.elapsed(), 3000);
    EXPECT_FALSE(segunda->obtida());
    // Told once that it waits, and whom for: the first holder's session.
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].startsWith(TravaCentral::nomeSessao() + QStringLiteral(", ")))
        << avisos[0].toStdString();
    EXPECT_EQ(segunda->detentor(), avisos[0]);

    // Without a wait it gives up at once and announces nothing.
    avisos.clear();
    espera.limite = 0ms;
    EXPECT_EQ(segunda->adquire(espera), Resultado::Ocupada);
    EXPECT_TRUE(avisos.isEmpty());

    // Released while the second waits: the second gets it within its wait.
    std::thread libera([&] {
        std::this_thread::sleep_for(300ms);
        primeira.reset();
    });
    espera.limite = 10s;
    relogio.restart();
    EXPECT_EQ(segunda->adquire(espera), Resultado::Obtida);
    libera.join();
    EXPECT_LT(relogio.elapsed(), 3000);
}

TEST_F(TravaCentralTest, LockGoesWithTheSessionThatHeldIt) {
    const auto primeira = nova();
    ASSERT_EQ(primeira->adquire({}), Resultado::Obtida);
    const long long pid = processoDetentor();
    ASSERT_NE(pid, 0);
    EXPECT_EQ(nova()->adquire({}), Resultado::Ocupada);

    // The holder's session ends (its process killed, its link cut): the
    // server frees the lock without anyone unlocking it.
    derrubaSessao(parametros(), pid);
    const auto segunda = nova();
    EXPECT_EQ(segunda->adquire({}), Resultado::Obtida);
    EXPECT_NE(processoDetentor(), pid);
}

TEST_F(TravaCentralTest, StopAskedForWhileWaitingEndsTheWaitAtOnce) {
    const auto primeira = nova();
    ASSERT_EQ(primeira->adquire({}), Resultado::Obtida);
    std::atomic<bool> interrompe{false};
    std::thread pede([&] {
        std::this_thread::sleep_for(300ms);
        interrompe = true;
    });
    TravaCentral::Espera espera;
    espera.limite = 60s;
    espera.interrompe = &interrompe;
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_EQ(nova()->adquire(espera), Resultado::Interrompida);
    pede.join();
    EXPECT_LT(relogio.elapsed(), 2000);
}

} // namespace
} // namespace qv::test
