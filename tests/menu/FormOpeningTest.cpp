// Every form the menu registry can open, opened once as the administrator on a school holding data
// (a class with its subjects, teachers, students, marks and annual averages, an exam, a user account): the form is built, run modally as in
// use and closed once shown; a form that crashes, throws or reports an error at its opening fails
// the test of its item. One test per registered item, so that a crash names it.
//
// The program runs on the screen of a small laptop (1366x768), its main window shown away from the
// screen's centre. Every window an item opens (a form, a form opened by a form, a preview, modal or
// not) must open over the window that asked for it: owned by it, centred on it unless the screen's
// edge stops it, its frame and its buttons whole on the screen, and the active window. The dialogs
// that print are made to print, so that their previews are opened too.

#include "EcoleAvecNotes.h"

#include "BPedagogiqueU.h"
#include "EcranDeTest.h"
#include "ImprimePV.h"
#include "StatistiquesU.h"
#include "UnitParamEtatSaisieNote.h"
#include "UnitSelectSession.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <functional>
#include <vector>

namespace {

using namespace ecole_avec_notes;

// The screen of a small laptop.
[[maybe_unused]] const bool kEcranPortable = EcranDeTest(1366, 768);

// The dialogs that print: the choices that give them something to print, then the print button.
struct Impression {
    const char* forme;
    std::function<void(QDialog*)> imprimer;
};
const std::vector<Impression>& Impressions()
{
    static const std::vector<Impression> kImpressions{
        // The marks-entry status (detailed or summary): sequence 1, whose assignments are set up.
        {"TFormParamEtatSaisieNote", [](QDialog* d) { static_cast<TFormParamEtatSaisieNote*>(d)->BitBtn1->click(); }},
        // The class council minutes of the year.
        {"TFormImprimePV",
         [](QDialog* d) {
             auto* f = static_cast<TFormImprimePV*>(d);
             f->RadioGroup1->button(2)->click();
             f->BitBtn1->click();
         }},
        // The statistics per subject, of the first sequence.
        {"TStatistiques", [](QDialog* d) { static_cast<TStatistiques*>(d)->BitBtn1->click(); }},
        // The general statistics of the year.
        {"TFormSelectSession",
         [](QDialog* d) {
             auto* f = static_cast<TFormSelectSession*>(d);
             f->ComboBoxTypeSession->setCurrentIndex(2);
             f->BitBtnValider->click();
         }},
        // The results synthesis of the first sequence.
        {"TBilanPedagogique", [](QDialog* d) { static_cast<TBilanPedagogique*>(d)->BitBtn1->click(); }},
    };
    return kImpressions;
}

// The window is owned by the window that asked for it: its parent, or the window it stands over.
bool Possede(const QWidget* demandeur, const QWidget* fenetre)
{
    if (!demandeur || !fenetre) return false;
    if (fenetre->parentWidget() && fenetre->parentWidget()->window() == demandeur) return true;
    const QWindow* w = fenetre->windowHandle();
    return w && demandeur->windowHandle() && w->transientParent() == demandeur->windowHandle();
}

// Where a frame of that size stands when centred on the asking window, the screen's edges stopping it.
QRect CentreSur(const QSize& cadre, const QRect& demandeur, const QRect& zone)
{
    const auto borne = [](int debut, int taille, int min, int max) { return std::clamp(debut, min, std::max(min, max - taille + 1)); };
    const QPoint c = demandeur.center();
    return QRect(QPoint(borne(c.x() - (cadre.width() - 1) / 2, cadre.width(), zone.left(), zone.right()),
                        borne(c.y() - (cadre.height() - 1) / 2, cadre.height(), zone.top(), zone.bottom())),
                 cadre);
}

class FormOpening : public SurEcoleAvecNotes<QString> {
protected:
    void SetUp() override
    {
        SurEcoleAvecNotes<QString>::SetUp();
        // The main window shown, away from the screen's centre: a window centred on the screen
        // is not centred on it.
        ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), QRect(0, 0, 1366, 768)) << "l'écran du portable attendu";
        Accueil->setGeometry(30, 40, 1000, 620);
        Accueil->show();
        QCoreApplication::processEvents();
        for (QWidget* w : QApplication::topLevelWidgets()) avant_.insert(w);
    }

    // The windows the item left open (previews of the main menu, or of a form now closed) stand
    // over the main window, whole on the screen.
    void VerifierFenetresLaissees()
    {
        QCoreApplication::processEvents();
        const QRect zone = QGuiApplication::primaryScreen()->availableGeometry();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (avant_.contains(w) || w == Accueil || !w->isVisible()) continue;
            SCOPED_TRACE(w->metaObject()->className());
            EXPECT_TRUE(Possede(Accueil, w)) << "au-dessus de la fenêtre principale attendu";
            EXPECT_TRUE(zone.contains(w->frameGeometry())) << "hors de l'écran";
        }
    }

    // Runs a modal form as in use (its own modal loop, on the offscreen platform), and closes it
    // once it is shown and what its opening queued has run. Shown, it is checked over the window
    // that asked for it (the form under it, else the main window); a dialog that prints prints.
    int MontrerPuisFermer(QDialog* form)
    {
        const QString classe = QString::fromLatin1(form->metaObject()->className());
        QWidget* demandeur = pile_.empty() ? static_cast<QWidget*>(Accueil) : pile_.back();
        pile_.push_back(form);
        const int r = ExecuterPuis(form, [this, form, classe, demandeur] {
            if (form->isVisible()) {
                montrees_ << classe;
                VerifierFenetre(form, demandeur);
                if (!choixVerifies_.contains(classe)) {
                    choixVerifies_.insert(classe);
                    VerifierChoix(form);
                }
                Imprimer(form, classe);
            }
            form->reject();
        });
        pile_.pop_back();
        return r;
    }

    // A window shown over the one that asked for it: owned by it, centred on it (unless the
    // screen's edge stops it or it fills the screen), whole on the screen with its buttons, and
    // the active window.
    void VerifierFenetre(QWidget* fenetre, QWidget* demandeur)
    {
        QCoreApplication::processEvents();
        const QString nom = QString::fromLatin1(fenetre->metaObject()->className());
        SCOPED_TRACE(nom.toStdString());
        const QRect zone = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect cadre = fenetre->frameGeometry();
        EXPECT_TRUE(zone.contains(cadre)) << "cadre " << ::testing::PrintToString(cadre) << " hors de l'écran";
        EXPECT_TRUE(Possede(demandeur, fenetre)) << "au-dessus de " << demandeur->metaObject()->className() << " attendu";
        if (!(fenetre->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
            const QRect attendu = CentreSur(cadre.size(), demandeur->frameGeometry(), zone);
            EXPECT_LE((cadre.topLeft() - attendu.topLeft()).manhattanLength(), 4)
                << "en " << ::testing::PrintToString(cadre.topLeft()) << ", attendu en " << ::testing::PrintToString(attendu.topLeft());
        }
        EXPECT_EQ(QApplication::activeWindow(), fenetre)
            << "fenêtre active : " << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "aucune");
        for (QAbstractButton* b : fenetre->findChildren<QAbstractButton*>()) {
            if (!b->isVisible() || b->window() != fenetre) continue;
            const QRect r(b->mapToGlobal(QPoint(0, 0)), b->size());
            EXPECT_TRUE(zone.contains(r) && fenetre->rect().contains(QRect(b->mapTo(fenetre, QPoint(0, 0)), b->size())))
                << "bouton « " << b->text().toStdString() << " » hors de l'écran ou de sa fenêtre";
        }
    }

    // Where each widget shown on the form stands, once its layout has settled.
    static QHash<QWidget*, QPoint> Places(QDialog* form)
    {
        if (form->layout()) form->layout()->activate();
        QCoreApplication::processEvents();
        QHash<QWidget*, QPoint> places;
        for (QWidget* w : form->findChildren<QWidget*>())
            if (w->isVisible() && w->window() == form) places.insert(w, w->mapTo(form, QPoint(0, 0)));
        return places;
    }

    // A choice (a radio button, a check box, an item of a drop-down list) that hides or shows part of the form
    // leaves the rest where it was: no widget that stays shown moves under the user's mouse. Each
    // choice is made in turn, then the first one again.
    void VerifierChoix(QDialog* form)
    {
        const auto comparer = [form](const QHash<QWidget*, QPoint>& avant, const QString& choix) {
            const QHash<QWidget*, QPoint> apres = Places(form);
            for (auto it = avant.cbegin(); it != avant.cend(); ++it) {
                const auto a = apres.constFind(it.key());
                if (a == apres.cend() || *a == it.value()) continue;
                const QString nom = it.key()->objectName().isEmpty() ? QString::fromLatin1(it.key()->metaObject()->className())
                                                                     : it.key()->objectName();
                ADD_FAILURE() << form->metaObject()->className() << " : « " << choix.toStdString() << " » déplace " << nom.toStdString()
                              << " de " << ::testing::PrintToString(it.value()) << " en " << ::testing::PrintToString(*a);
            }
        };
        for (QRadioButton* r : form->findChildren<QRadioButton*>()) {
            if (!r->isVisible() || !r->isEnabled() || r->isChecked() || r->window() != form) continue;
            QAbstractButton* coche = nullptr;
            for (QRadioButton* autre : r->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
                if (autre->isChecked()) coche = autre;
            const QHash<QWidget*, QPoint> avant = Places(form);
            r->click();
            comparer(avant, r->text());
            if (coche && !coche->isChecked()) coche->click();
        }
        for (QCheckBox* b : form->findChildren<QCheckBox*>()) {
            if (!b->isVisible() || !b->isEnabled() || b->window() != form) continue;
            const Qt::CheckState etat = b->checkState();
            const QHash<QWidget*, QPoint> avant = Places(form);
            b->click();
            comparer(avant, b->text());
            for (int i = 0; i < 3 && b->checkState() != etat; ++i) b->click();
        }
        for (QComboBox* c : form->findChildren<QComboBox*>()) {
            if (!c->isVisible() || !c->isEnabled() || c->isEditable() || c->count() < 2 || c->window() != form) continue;
            const int premier = c->currentIndex();
            for (int i = 0; i < c->count(); ++i) {
                if (i == premier) continue;
                const QHash<QWidget*, QPoint> avant = Places(form);
                c->setCurrentIndex(i);
                emit c->activated(i);
                comparer(avant, c->itemText(i));
                c->setCurrentIndex(premier);
                emit c->activated(premier);
            }
        }
    }

    // A dialog that prints prints; the windows it leaves open (previews that do not block it) are
    // over it.
    void Imprimer(QDialog* form, const QString& classe)
    {
        for (const Impression& i : Impressions()) {
            if (classe != QLatin1String(i.forme)) continue;
            QSet<QWidget*> avant;
            for (QWidget* w : QApplication::topLevelWidgets()) avant.insert(w);
            i.imprimer(form);
            QCoreApplication::processEvents();
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (avant.contains(w) || !w->isVisible()) continue;
                imprimees_ << QString::fromLatin1(w->metaObject()->className());
                VerifierFenetre(w, form);
            }
        }
    }

    QStringList montrees_;  // the modal forms seen shown
    QStringList imprimees_;  // the windows a print left open
    std::vector<QWidget*> pile_;  // the modal forms running, the last on top
    QSet<QString> choixVerifies_;  // the forms whose choices were made
};

} // namespace

TEST_P(FormOpening, OpensOnASchoolHoldingData)
{
    const QString item = GetParam();
    // A former school year, for the item that re-enrols a student of one.
    if (item == QLatin1String("ScolariteEleveAjouterUnAncienEleveMenuItem")) ecole_.AddYear(-1);
    // The transfer request is refused for a student whose term (or sequence) averages are not all
    // computed: the closed year holds them.
    if (item == QLatin1String("TListInsc.Appel9")) {
        for (const char* e : {"A", "B", "C", "D"}) {
            for (int t = 1; t <= 3; ++t)
                ecole_.Exec(QStringLiteral("INSERT INTO moyenne_trim(eleve, trimestre, moyenne, classe) VALUES('%1', '%2', 11.5, '1')")
                                .arg(QLatin1String(e)).arg(t));
            for (int q = 1; q <= 6; ++q)
                ecole_.Exec(QStringLiteral("INSERT INTO moyenne_seq(eleve, `sequence`, moyenne, classe) VALUES('%1', '%2', 11.5, '1')")
                                .arg(QLatin1String(e)).arg(q));
        }
    }
    const QStringList fenetres = OuvrirJusquAuBout(
        item, [this](QDialog* form) { return MontrerPuisFermer(form); },
        [this] {
            montrees_.clear();
            imprimees_.clear();
            // A printout of the menu asks before it runs: the user goes on.
            for (int i = 0; i < 4; ++i) DialogTest::Answer(mrYes);
            DialogTest::AnswerPath(ecole_.Dossier());
        },
        [this] { VerifierFenetresLaissees(); });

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
    // A dialog that prints opened its preview.
    for (const Impression& i : Impressions()) {
        if (!montrees_.contains(QLatin1String(i.forme))) continue;
        EXPECT_TRUE(montrees_.contains(QStringLiteral("TQRPreview")) || !imprimees_.isEmpty())
            << i.forme << " n'a ouvert aucun aperçu ; messages : " << DialogTest::Texts().join(" | ").toStdString();
    }
}

// On the laptop's screen, a form whose content asks more room than the screen has opens made
// smaller, whole on the screen with its buttons, centred on the main window as far as the screen
// lets it.
class GrandeFiche : public QtTest {};

TEST_F(GrandeFiche, AFormLargerThanTheScreenIsMadeToFitWithItsButtons)
{
    const QRect zone = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(zone, QRect(0, 0, 1366, 768));
    QWidget principale;
    principale.setGeometry(30, 40, 1000, 620);
    principale.show();
    QCoreApplication::processEvents();
    QDialog form;
    form.setObjectName(QStringLiteral("GrandeFiche"));
    auto* contenu = new QWidget(&form);
    contenu->setMinimumSize(1600, 1000);
    auto* valider = new QPushButton(QStringLiteral("&Valider"), &form);
    auto* v = new QVBoxLayout(&form);
    v->addWidget(contenu, 1);
    v->addWidget(valider);
    QRect cadre, bouton;
    DialogTest::OnForm(QStringLiteral("GrandeFiche"), [&](QDialog* f) {
        return ExecuterPuis(f, [&, f] {
            QCoreApplication::processEvents();
            cadre = f->frameGeometry();
            bouton = QRect(valider->mapToGlobal(QPoint(0, 0)), valider->size());
            f->reject();
        });
    });
    ShowModal(&form);
    EXPECT_EQ(cadre, zone) << "aussi grande que l'écran, pas plus";
    EXPECT_TRUE(zone.contains(bouton)) << ::testing::PrintToString(bouton);
    EXPECT_EQ(form.parentWidget(), &principale);
}

INSTANTIATE_TEST_SUITE_P(EveryRegisteredItem, FormOpening, ::testing::ValuesIn(ElementsEnregistres()),
                         [](const ::testing::TestParamInfo<QString>& info) { return NomDeTest(info.param); });
