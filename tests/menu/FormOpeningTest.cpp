// Every form the menu registry can open, opened once as the administrator on a school holding data
// (a class with its subjects, teachers, students, marks and annual averages, an exam, a user account): the form is built, run modally as in
// use and closed once shown; a form that crashes, throws or reports an error at its opening fails
// the test of its item. One test per registered item, so that a crash names it.

#include "EcoleAvecNotes.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

namespace {

using namespace ecole_avec_notes;

class FormOpening : public SurEcoleAvecNotes<QString> {
protected:
    // Runs a modal form as in use (its own modal loop, on the offscreen platform), and closes it
    // once it is shown and what its opening queued has run.
    int MontrerPuisFermer(QDialog* form)
    {
        const QString classe = QString::fromLatin1(form->metaObject()->className());
        QTimer::singleShot(0, form, [this, form, classe] {
            QMetaObject::invokeMethod(
                form,
                [this, form, classe] {
                    if (form->isVisible()) montrees_ << classe;
                    form->reject();
                },
                Qt::QueuedConnection);
        });
        return form->exec();
    }

    QStringList montrees_;  // the modal forms seen shown
};

} // namespace

TEST_P(FormOpening, OpensOnASchoolHoldingData)
{
    const QString item = GetParam();
    const auto ouvrir = [&] { EXPECT_TRUE(OuvrirElement(item)); };
    // A former school year, for the item that re-enrols a student of one.
    if (item == QLatin1String("ScolariteEleveAjouterUnAncienEleveMenuItem")) ecole_.AddYear(-1);
    // The dialog layer cancels a modal form that has no handler: the opening runs again, with a
    // handler for each form it reached, until it reaches no new one.
    QSet<QString> pilotees;
    QStringList fenetres;
    for (int tour = 0; tour < 8; ++tour) {
        DialogTest::Reset();
        montrees_.clear();
        // A printout of the menu asks before it runs: the user goes on.
        for (int i = 0; i < 4; ++i) DialogTest::Answer(mrYes);
        DialogTest::AnswerPath(ecole_.Dossier());
        for (const QString& f : pilotees) DialogTest::OnForm(f, [this](QDialog* form) { return MontrerPuisFermer(form); });
        ouvrir();
        fenetres = FermerFenetresOuvertes();
        const qsizetype connues = pilotees.size();
        for (const QString& f : DialogTest::FormsShown()) pilotees.insert(f);
        if (pilotees.size() == connues) break;
    }

    for (const DialogTest::Message& m : DialogTest::Messages())
        EXPECT_NE(m.type, TMsgDlgType::mtError) << m.text.toStdString();
    // Items that open no form but do their work at once and report it: their report is shown and
    // their work is in the year's tables.
    struct Traitement {
        const char* item;
        const char* compteRendu;
        const char* verification;  // counts what the work left
        int attendu;
    };
    static const Traitement kTraitements[] = {
        {"ScolariteEleveChargerLesPhotosMenuItem", "Photos importées : 1",
         "SELECT COUNT(*) FROM photos WHERE matricule = 'A' AND LENGTH(photo) > 0", 1},
        {"TSelectNiv.Appel8", "Niveau : N6 OK",
         "SELECT COUNT(*) FROM decision D INNER JOIN moyenne_an M ON M.eleve = D.mat WHERE D.moyenne = M.moyenne", 4},
    };
    for (const Traitement& t : kTraitements) {
        if (item != QLatin1String(t.item)) continue;
        const QString textes = DialogTest::Texts().join(QStringLiteral(" | "));
        EXPECT_TRUE(textes.contains(QString::fromUtf8(t.compteRendu))) << textes.toStdString();
        EXPECT_EQ(ecole_.Scalar(QString::fromUtf8(t.verification)).toInt(), t.attendu) << t.verification;
        return;
    }
    // Something opened: a modal form shown, or a window left open (a preview).
    EXPECT_FALSE(montrees_.isEmpty() && fenetres.isEmpty())
        << "rien d'ouvert ; fiches : " << DialogTest::FormsShown().join(' ').toStdString()
        << " ; messages : " << DialogTest::Texts().join(" | ").toStdString();
    // Every modal form reached was shown (none closed itself before showing).
    for (const QString& f : DialogTest::FormsShown()) EXPECT_TRUE(montrees_.contains(f)) << f.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryRegisteredItem, FormOpening, ::testing::ValuesIn(ElementsEnregistres()),
                         [](const ::testing::TestParamInfo<QString>& info) {
                             QString nom = info.param;
                             for (QChar& c : nom)
                                 if (!c.isLetterOrNumber() || c.unicode() > 127) c = QLatin1Char('_');
                             return nom.toStdString();
                         });
