// Two workstations saving marks of one class, subject and sequence at the same time. Each
// workstation is a thread with a data module (a connection) of its own; a third connection holds
// one row of notes_sequentielles, so that the two saves are under way together and queue behind
// it. Afterwards every stored sequence mark must equal its recomputation from the stored marks,
// and a save that lost the race is refused in French, naming the students.

#include "MarksEntryFixture.h"
#include "AutrePoste.h"
#include "Poste.h"

#include "EcritureEnTransaction.h"
#include "TALVENFonctionsU.h"
#include "UniteCDevoir.h"
#include "UniteFonctionReport_notes.h"

#include <QElapsedTimer>
#include <QThread>

#include <atomic>
#include <cmath>
#include <functional>
#include <thread>

namespace {

// The number of the given connections waiting for a row lock, as the server shows them (`etat`
// reads the text of SHOW ENGINE INNODB STATUS).
int EnAttente(const std::function<QString()>& etat, const QList<int>& connexions)
{
    const QSet<int> liens = LiensEnAttenteDeVerrou(etat());
    int n = 0;
    for (int c : connexions)
        if (c > 0 && liens.contains(c)) ++n;
    return n;
}

} // namespace

class ConcurrentSaves : public MarksEntryTest {
protected:
    // The third connection: holds the sequence-mark row of the student for MATH in sequence 1
    // until `attendus` of the connections `connexions()` wait for a lock: 40 s at most, room for a
    // busy machine yet below the 50 s a save waits for a lock before the server refuses it.
    std::unique_ptr<TPoste> Tenir(const QString& eleve, int attendus, std::function<QList<int>()> connexions)
    {
        tenue_.store(false);
        auto p = std::make_unique<TPoste>([this, eleve, attendus, connexions] {
            ExecuterEnTransaction([&] {
                TEntityQuery q(QStringLiteral("ProviderTenue"), true);
                q.Open({QStringLiteral("SELECT note FROM notes_sequentielles WHERE eleve = :e AND matiere = 'MATH' "
                                       "AND `sequence` = '1' FOR UPDATE")},
                       {{QStringLiteral("e"), eleve}});
                tenue_.store(true);
                QElapsedTimer t;
                t.start();
                const auto etat = [] {
                    TEntityQuery c(QStringLiteral("ProviderAttente"), true);
                    TClientDataSet& d = c.Open({QStringLiteral("SHOW ENGINE INNODB STATUS")});
                    d.First();
                    return d.FieldByName(QStringLiteral("Status")).AsString();
                };
                while (t.elapsed() < 40000 && EnAttente(etat, connexions()) < attendus) QThread::msleep(20);
                relachee_.store(EnAttente(etat, connexions()) >= attendus);
            });
        });
        Attendre([&] { return tenue_.load() || p->Fini(); });
        return p;
    }

    // Waits for the condition (a minute at most, room for a busy machine).
    static void Attendre(const std::function<bool()>& condition)
    {
        QElapsedTimer t;
        t.start();
        while (!condition() && t.elapsed() < 60000) QThread::msleep(10);
    }

    int EnAttenteIci(const QList<int>& connexions)
    {
        return EnAttente([this] { return Rows(QStringLiteral("SHOW ENGINE INNODB STATUS")).value(0).value(2).toString(); }, connexions);
    }

    // The marks of MATH as a save of stored marks carries them, the new values given by student.
    TSaisieNotesDevoir Modification(const std::map<QString, double>& nouvelles)
    {
        TSaisieNotesDevoir s{math.toInt(), 100, "1", "6B", "MATH", false, {}};
        for (const auto& [e, v] : nouvelles) {
            const QVariantList r = Rows(QStringLiteral("SELECT id, note FROM note WHERE eleve = '%1' AND id_proportion = %2").arg(e, math)).first();
            s.Notes.append({e, QStringLiteral("Nom") + e, v, r[0].toInt(), r[1].toDouble()});
        }
        return s;
    }

    // Every sequence mark of the class in MATH against its recomputation from the stored marks:
    // "student: stored / recomputed" for each one that differs.
    QStringList Ecarts()
    {
        QStringList ecarts;
        for (const auto& r : Rows(QStringLiteral(
                 "SELECT NS.eleve, NS.note, NS.dispense, "
                 "(SELECT SUM(IF(N.note >= 0 AND N.proportion > 0, N.note * N.proportion, NULL)) / "
                 "SUM(IF(N.note >= 0 AND N.proportion > 0, N.proportion, NULL)) FROM note N INNER JOIN proportion_devoirs P "
                 "ON P.id = N.id_proportion INNER JOIN config_nb_devoir_seq C ON C.id = P.idconfig "
                 "WHERE N.eleve = NS.eleve AND C.classe = '6B' AND C.matiere = 'MATH' AND C.`sequence` = '1') AS calcul "
                 "FROM notes_sequentielles NS INNER JOIN eleve E ON E.mat = NS.eleve "
                 "WHERE E.idclasse = '6B' AND E.exclu = '0' AND NS.matiere = 'MATH' AND NS.`sequence` = '1' ORDER BY NS.eleve"))) {
            const double stocke = r[1].toDouble();
            const double calcul = r[3].isNull() ? -1 : r[3].toDouble();
            if (std::fabs(stocke - calcul) > 1e-9 || (r[2].toString() == "1") != r[3].isNull())
                ecarts << QStringLiteral("%1: %2 / %3").arg(r[0].toString()).arg(stocke).arg(calcul);
        }
        return ecarts;
    }

    std::atomic<bool> tenue_{false}, relachee_{false};
};

TEST_F(ConcurrentSaves, TwoOverlappingSavesLeaveEverySequenceMarkEqualToItsRecomputation)
{
    for (const auto& [e, n] : std::vector<std::pair<QString, double>>{{"A", 10}, {"B", 12}, {"C", 8}, {"N", 11}}) Mark(e, math, n);
    ExecuterEnTransaction([] { CalculNotesSequentiellesMatiere("1", "6B", "MATH"); });
    ASSERT_TRUE(Ecarts().isEmpty()) << Ecarts().join('\n').toStdString();

    // Two workstations change the marks of different students; both queue behind the held row.
    // The workstations' connections, as the third connection watches them.
    std::atomic<int> c1{0}, c2{0};
    auto tenue = Tenir("N", 2, [&] { return QList<int>{c1.load(), c2.load()}; });
    ASSERT_TRUE(tenue_.load());
    const TSaisieNotesDevoir s1 = Modification({{"A", 15}, {"B", 14}});
    const TSaisieNotesDevoir s2 = Modification({{"C", 9}, {"N", 13}});
    TPoste premier([&] { ExecuterEnTransaction([&] { EnregistrerNotesDevoir(s1); }); });
    Attendre([&] { return premier.Connexion() != 0 || premier.Fini(); });
    c1.store(premier.Connexion());
    Attendre([&] { return premier.Fini() || EnAttenteIci({premier.Connexion()}) == 1; });
    TPoste second([&] { ExecuterEnTransaction([&] { EnregistrerNotesDevoir(s2); }); });
    Attendre([&] { return second.Connexion() != 0 || second.Fini(); });
    c2.store(second.Connexion());

    EXPECT_EQ(tenue->Attendre(), "");
    EXPECT_TRUE(relachee_.load()) << "the two saves did not both wait";
    EXPECT_EQ(premier.Attendre(), "");
    EXPECT_EQ(second.Attendre(), "");
    EXPECT_EQ(Notes(math), (QStringList{"A 15 100", "B 14 100", "C 9 100", "N 13 100"}));
    EXPECT_TRUE(Ecarts().isEmpty()) << Ecarts().join('\n').toStdString();
    EXPECT_EQ(Count("modifications_notes"), 4);
}

TEST_F(ConcurrentSaves, TwoFirstEntriesAtOnceRefuseTheSecondInFrenchNamingTheStudentsAndReloadIt)
{
    // This workstation's grid, opened on the new marks of MATH before the other saved.
    TFormSelectSCM picker;
    Choisir(picker, "6B", "MATH");
    std::unique_ptr<TFormSaisieNotes> f(picker.CreerSaisie());
    ASSERT_TRUE(f);
    Saisir(f.get(), {{"A", "12"}, {"B", "13"}, {"C", "14"}, {"N", "15"}});
    int ici = 0;
    {
        TEntityQuery q(QStringLiteral("ProviderConnexionIci"), true);
        TClientDataSet& d = q.Open({QStringLiteral("SELECT CONNECTION_ID() AS id")});
        d.First();
        ici = d.FieldByName(QStringLiteral("id")).AsInteger();
    }

    // The other workstation enters A and B; its save waits behind the held row, uncommitted.
    std::atomic<int> c{0};
    auto tenue = Tenir("N", 2, [&] { return QList<int>{c.load(), ici}; });
    ASSERT_TRUE(tenue_.load());
    TSaisieNotesDevoir s{math.toInt(), 100, "1", "6B", "MATH", true, {}};
    s.Notes = {{"A", "NomA PrenomA", 9, 0, 0}, {"B", "NomB PrenomB", 7, 0, 0}};
    TPoste autre([&] { ExecuterEnTransaction([&] { EnregistrerNotesDevoir(s); }); });
    Attendre([&] { return autre.Connexion() != 0 || autre.Fini(); });
    c.store(autre.Connexion());
    Attendre([&] { return autre.Fini() || EnAttenteIci({autre.Connexion()}) == 1; });

    // This workstation saves meanwhile: refused once the other committed, nothing of it written.
    EXPECT_FALSE(f->BitBtnEnregistrerClick());
    EXPECT_EQ(tenue->Attendre(), "");
    EXPECT_TRUE(relachee_.load()) << "the two saves did not both wait";
    EXPECT_EQ(autre.Attendre(), "");
    ASSERT_EQ(DialogTest::Texts().size(), 1);
    const QString message = DialogTest::Texts().first();
    // A refusal, not an error: its own words first, as a warning.
    EXPECT_TRUE(message.startsWith("Des notes ont été enregistrées sur un autre poste")) << message.toStdString();
    EXPECT_EQ(DialogTest::Messages().front().type, TMsgDlgType::mtWarning);
    EXPECT_TRUE(message.contains("A - NomA PrenomA") && message.contains("B - NomB PrenomB")) << message.toStdString();
    EXPECT_FALSE(message.contains("Duplicate")) << message.toStdString();
    EXPECT_FALSE(message.contains("NomC")) << message.toStdString();
    EXPECT_EQ(Notes(math), (QStringList{"A 9 100", "B 7 100"}));
    // The grid reloads without A and B and keeps what was typed for the others.
    EXPECT_EQ(f->Appel, 1);
    EXPECT_EQ(Colonne(f.get(), 0), (QStringList{"C", "N"}));
    EXPECT_EQ(Colonne(f.get(), 2), (QStringList{"14", "15"}));
    DialogTest::Reset();
    EXPECT_TRUE(f->BitBtnEnregistrerClick());
    EXPECT_EQ(Notes(math), (QStringList{"A 9 100", "B 7 100", "C 14 100", "N 15 100"}));
    EXPECT_TRUE(Ecarts().isEmpty()) << Ecarts().join('\n').toStdString();
}

TEST_F(ConcurrentSaves, FirstEntriesSentAtTheSameMomentNeverEndInARawServerError)
{
    // Two workstations send the first marks of one assignment at the same moment, round after
    // round: one save is stored, the other refused in French naming the students, never with the
    // server's duplicate-key error.
    const auto premiers = [](const QString& nom) {
        TSaisieNotesDevoir s{0, 100, "1", "6B", "MATH", true, {}};
        for (const char* e : {"A", "B", "C", "N"})
            s.Notes.append({QString::fromLatin1(e), QStringLiteral("Nom%1 Prenom%1").arg(QLatin1String(e)), nom == "1" ? 10.0 : 12.0, 0, 0});
        return s;
    };
    for (int tour = 0; tour < 12; ++tour) {
        SCOPED_TRACE(tour);
        Exec(QStringLiteral("DELETE FROM note WHERE id_proportion = %1").arg(math));
        TSaisieNotesDevoir s1 = premiers("1"), s2 = premiers("2");
        s1.IdDevoir = s2.IdDevoir = math.toInt();
        std::atomic<int> prets{0};
        const auto envoyer = [&prets](const TSaisieNotesDevoir& s) {
            ++prets;
            while (prets.load() < 2) std::this_thread::yield();
            ExecuterEnTransaction([&] { EnregistrerNotesDevoir(s); });
        };
        TPoste p1([&] { envoyer(s1); }), p2([&] { envoyer(s2); });
        const QString e1 = p1.Attendre(), e2 = p2.Attendre();
        EXPECT_TRUE(e1.isEmpty() != e2.isEmpty()) << e1.toStdString() << " / " << e2.toStdString();
        const QString refus = e1.isEmpty() ? e2 : e1;
        EXPECT_TRUE(refus.startsWith("Des notes ont été enregistrées sur un autre poste")) << refus.toStdString();
        for (const char* e : {"A", "B", "C", "N"})
            EXPECT_TRUE(refus.contains(QStringLiteral(" --> %1 - Nom%1 Prenom%1").arg(QLatin1String(e)))) << refus.toStdString();
        EXPECT_EQ(Count("note", QStringLiteral("id_proportion = %1").arg(math)), 4);
        EXPECT_TRUE(Ecarts().isEmpty()) << Ecarts().join('\n').toStdString();
    }
}
