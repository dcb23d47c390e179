/*
 * Creates the same one or two evaluations across a whole scope: one class, a level, a section or
 * the entire school. TPerimetreEvaluation drives the section, level and class lists and turns
 * their selection into codes, where the entry at index 0 means no restriction and comes out as an
 * empty string or -1. The form takes titles and weights from an editable grid,
 * RefusCreationEvaluations checks that they are complete and add up to 100, and
 * CreerEvaluationsCentralisees writes the narrowest scope chosen in one transaction and returns a
 * report. The functions that create and place the lists take the form as a parameter, so they are
 * not tied to this dialog.
 */
#include "UnitGestionCentraliseeEvaluation.h"

#include "ControleSaisie.h"
#include "Dialogs.h"
#include "GrilleNombre.h"
#include "EcritureEnTransaction.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "ObjectLists.h"
#include "QuestionFermeture.h"
#include "SaisieNombre.h"
#include "TALVENFonctionsU.h"
#include "TalvenUtils.h"
#include "UniteCClasse.h"
#include "UniteCNiveau.h"
#include "UniteCSection.h"
#include "UniteFonctionReport.h"
#include "UniteFonctionReport_notes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <cmath>

// The lists are handed in by the form and only driven from here. Each connection has this object
// as its context, so it ends when the object is destroyed.
TPerimetreEvaluation::TPerimetreEvaluation(QComboBox* Section, QComboBox* Niveau, QComboBox* Classe, QObject* owner)
    : QObject(owner), Section(Section), Niveau(Niveau), Classe(Classe)
{
    connect(Section, &QComboBox::currentIndexChanged, this, [this] { if (!chargement_) SectionChange(); });
    connect(Niveau, &QComboBox::currentIndexChanged, this, [this] { if (!chargement_) NiveauChange(); });
    // No list depends on the class, so its change goes straight out as Change, the signal
    // NiveauChange also emits at the end of a cascade.
    connect(Classe, &QComboBox::currentIndexChanged, this, [this] { if (!chargement_) emit Change(); });
}

void TPerimetreEvaluation::Liberer()
{
    TCSection::FreeCombobox(Section);
    TCNiveau::FreeComboboxNiveau(Niveau);
    TCClasse::FreeComboboxClasse(Classe);
}

TFormGestionCentraliseeEvaluation::~TFormGestionCentraliseeEvaluation()
{
    // The lists and Perimetre are all children of the form, deleted after this body, so this is
    // the place where they surely still exist together.
    Perimetre->Liberer();
}

// Neither filling the section list nor selecting its first entry starts the cascade, as the flag
// is raised; SectionChange then runs it once. A call thus emits Change a single time, when all
// three lists agree.
void TPerimetreEvaluation::Charger()
{
    chargement_ = true;
    TCSection::FreeCombobox(Section);
    TCSection::LoadCombobox(Section, Session().Annee, true);
    Section->setCurrentIndex(0);
    chargement_ = false;
    SectionChange();
}

// With no section entry at all the level list is left unfilled, and NiveauChange in turn leaves
// the class list unfilled. Change is still emitted, so listeners also learn of an empty scope.
void TPerimetreEvaluation::SectionChange()
{
    chargement_ = true;
    TCNiveau::FreeComboboxNiveau(Niveau);
    if (Section->currentIndex() >= 0) {
        // IdSection() is -1 when the first entry is chosen, and the loader receives that value as
        // it is.
        TCNiveau::LoadComboboxNiveau(Niveau, Session().Annee, IdSection(), true);
        Niveau->setCurrentIndex(0);
    }
    chargement_ = false;
    NiveauChange();
}

void TPerimetreEvaluation::NiveauChange()
{
    chargement_ = true;
    TCClasse::FreeComboboxClasse(Classe);
    if (Niveau->currentIndex() >= 0) {
        const QString niveau = CodeNiveau();
        // Three cases: a chosen level loads its own classes; no level but a chosen section loads
        // by section id; neither calls the loader with an empty level code. Without the first
        // branch, the choice of a section would be lost as soon as the level is left open.
        if (niveau.isEmpty() && IdSection() != -1)
            TCClasse::LoadComboboxClasse(Classe, Session().Annee, QString(), IdSection(), true);
        else
            TCClasse::LoadComboboxClasse(Classe, Session().Annee, niveau, true);
        Classe->setCurrentIndex(0);
    }
    chargement_ = false;
    emit Change();
}

QString TPerimetreEvaluation::CodeClasse() const
{
    // Only an index above 0 is looked up, so both the first entry and an empty list give an empty
    // code. CodeNiveau and IdSection follow the same rule.
    auto* c = Classe->currentIndex() > 0 ? ItemObjectAs<TCClasse>(Classe, Classe->currentIndex()) : nullptr;
    return c ? c->GetCode() : QString();
}

QString TPerimetreEvaluation::CodeNiveau() const
{
    auto* n = Niveau->currentIndex() > 0 ? ItemObjectAs<TCNiveau>(Niveau, Niveau->currentIndex()) : nullptr;
    return n ? n->GetCode() : QString();
}

// Returns -1 for no particular section; NiveauChange and CreerEvaluationsCentralisees test for
// exactly that value.
int TPerimetreEvaluation::IdSection() const
{
    auto* s = Section->currentIndex() > 0 ? ItemObjectAs<TCSection>(Section, Section->currentIndex()) : nullptr;
    return s ? s->GetId() : -1;
}

// The test on the indexes matters because unloaded lists would give empty, empty and -1, the very
// values that stand for the whole school.
QStringList TPerimetreEvaluation::Classes() const
{
    if (Section->currentIndex() < 0 || Niveau->currentIndex() < 0) return {};
    return ClassesDuPerimetre(Session().Annee, CodeClasse(), CodeNiveau(), IdSection());
}

// ---------------------------------------------------------------------------------------------

namespace {

// A weight of the creation grid: 0 to 100, two decimals; its refusals in this form's words, each
// after the text refused.
TRegleNombre ReglePoidsCreation()
{
    TRegleNombre r;
    // A typed 0 is accepted by the cell but refused at saving by RefusCreationEvaluations, which
    // wants more than zero.
    r.Bas = 0;
    r.Haut = 100;
    r.Decimales = 2;
    // Receives the reason and the refused text. The named cases quote that text; the default case
    // does not, since the cell may hold nothing worth quoting.
    r.Dire = [](TRefusNombre refus, const QString& texte) {
        switch (refus) {
        case TRefusNombre::Haut:
            PlayFailureSound();
            MessageDlg(NommerRefus(texte, QStringLiteral("Le pourcentage d'une évaluation doit être inférieure ou égale à 100")),
                       TMsgDlgType::mtWarning, mbOK);
            break;
        case TRefusNombre::Negatif:
            MessageDlg(QStringLiteral("« %1 » est refusé : une proportion ne peut pas être négative (entre 0 et 100).").arg(texte),
                       TMsgDlgType::mtWarning, mbOK);
            break;
        case TRefusNombre::Decimales:
            MessageDlg(NommerRefus(texte, QStringLiteral("Une proportion s'écrit avec deux décimales au plus.")), TMsgDlgType::mtWarning,
                       mbOK);
            break;
        case TRefusNombre::PasUnNombre:
            MessageDlg(NommerRefus(texte, QStringLiteral("Erreur: Vous devez entrer un réel. \r\nLe séparateur décimal est: ") +
                                              SeparateursDecimaux()),
                       TMsgDlgType::mtError, mbOK);
            break;
        default:
            // Enter or an arrow on a cell that holds no number yet (emptied, a lone separator).
            MessageDlg(QStringLiteral("Erreur: Vous devez entrer un réel \r\nle séparateur décimal est: ") + SeparateursDecimaux(),
                       TMsgDlgType::mtError, mbOK);
        }
    };
    return r;
}

// The editor of a title cell: no more characters than the column holds.
class TDelegateIntitule : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* e = QStyledItemDelegate::createEditor(parent, option, index);
        // The limit is set on each editor as it is created, because the view asks the delegate for
        // one whenever a cell is edited. The cast skips an editor that is not a line edit.
        if (auto* l = qobject_cast<QLineEdit*>(e)) LimiterAuxColonnes({{l, "proportion_devoirs.intitule"}});
        return e;
    }
};

// Unreadable text gives 0 with ok false, so a caller must look at ok to tell it from a real zero.
double LirePoids(const QString& texte, bool* ok)
{
    double v = 0;
    *ok = LireNombreSaisi(texte, v);
    return *ok ? v : 0;
}
} // namespace

// Returns the first refusal, or an empty string when the rows may be written. Each row is checked
// before the sum, so a missing title is told ahead of a wrong total. Weights are added as whole
// hundredths: 33.33 and 66.67 make 3333 + 6667 = 10000 exactly, where adding doubles could drift.
QString RefusCreationEvaluations(const QList<QPair<QString, QString>>& lignes)
{
    qint64 total = 0;
    for (const auto& [intitule, poids] : lignes) {
        bool ok = false;
        const double v = LirePoids(poids, &ok);
        // A row fails on a blank title, an unreadable weight, or a weight that is not above 0 and
        // at most 100 (10000 hundredths).
        if (intitule.trimmed().isEmpty() || !ok || Centiemes(v) <= 0 || Centiemes(v) > 10000)
            return QStringLiteral("Le pourcentage de l'évaluation %1 ne peut être égal à zéro et l'intitulé du devoir doit être renseigné")
                .arg(poids.trimmed());
        total += Centiemes(v);
    }
    // Titles are compared trimmed and whatever their case, so "EVA1" and " eva1 " count as the
    // same.
    if (lignes.size() == 2 && lignes[0].first.trimmed().compare(lignes[1].first.trimmed(), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Les deux évaluations doivent porter des intitulés différents.");
    if (total != 10000) return QStringLiteral("La somme des proportions doit être égale à 100");
    return QString();
}

// The narrowest scope wins: a class code is used alone even when its level and section are also
// given, then the level, then the section, and the whole school only when the codes are empty and
// IdSection is -1. An empty result means that the transaction did not succeed; a success returns
// at least the heading line.
QString CreerEvaluationsCentralisees(const QString& CodeClasse, const QString& CodeNiveau, int IdSection,
                                     const QString& Sequence, const QString& Intitule1, double Proportion1,
                                     const QString& Intitule2, double Proportion2)
{
    const QString annee = Session().Annee;
    // Declared outside the lambda, which fills it by reference, so the text survives the
    // transaction and is used only if that succeeded.
    QString rapport;
    const bool ok = EcrireEnTransaction(
        [&] {
            QMap<QString, QString> resultats;
            if (!CodeClasse.isEmpty()) {
                QString liste;
                ParamEvaluationParClasse(annee, CodeClasse, Sequence, Intitule1, Intitule2, Proportion1, Proportion2, liste);
                rapport = QStringLiteral("Classe de ") + CodeClasse + QStringLiteral(" : ") + liste;
                // Leaves the lambda only, skipping the wider scopes; the function goes on to its
                // own return.
                return;
            }
            if (!CodeNiveau.isEmpty())
                ParamEvaluationParNiveau(annee, CodeNiveau, Sequence, Intitule1, Intitule2, Proportion1, Proportion2, resultats);
            else if (IdSection != -1)
                ParamEvaluationParSection(IdSection, annee, Sequence, Intitule1, Intitule2, Proportion1, Proportion2, resultats);
            else
                ParamEvaluationToutEtablissement(annee, Sequence, Intitule1, Intitule2, Proportion1, Proportion2, resultats);
            // QMap iterates in key order, so the report lists the classes sorted by code, one per
            // line.
            for (auto it = resultats.cbegin(); it != resultats.cend(); ++it)
                rapport += QStringLiteral("\r\nClasse de ") + it.key() + QStringLiteral(" :") + it.value();
        },
        {}, true);
    return ok ? QStringLiteral("Paramétrage effectué : \r\n") + rapport : QString();
}

QComboBox* ListeEvaluationCentralisee(QWidget* form, const char* nom)
{
    auto* c = new QComboBox(form);
    c->setObjectName(QString::fromLatin1(nom));
    return c;
}

TListesEvaluationCentralisee CreerListesEvaluationCentralisee(QWidget* form)
{
    TListesEvaluationCentralisee l;
    l.Section = ListeEvaluationCentralisee(form, "ComboBoxSection");
    l.Niveau = ListeEvaluationCentralisee(form, "ComboBoxNiveau");
    l.Classe = ListeEvaluationCentralisee(form, "ComboBoxClasse");
    l.Sequence = ListeEvaluationCentralisee(form, "ComboBoxSequence");
    // Goes up to 7, the make-up sequence, where the editor for a single subject stops at 6.
    for (int i = 1; i <= 7; ++i) l.Sequence->addItem(QString::number(i));
    return l;
}

// Fills layout rows 0 to 4, with cinquieme and its legend in row 4, so a form places its own
// widgets from row 5 on.
void PlacerListesEvaluationCentralisee(QGridLayout* grille, QWidget* form, const TListesEvaluationCentralisee& listes,
                                       const QString& legende, QComboBox* cinquieme)
{
    const QStringList etiquettes{QStringLiteral("Section :"), QStringLiteral("Niveau :"), QStringLiteral("Classe :"),
                                 QStringLiteral("Séquence :"), legende};
    const QList<QComboBox*> l{listes.Section, listes.Niveau, listes.Classe, listes.Sequence, cinquieme};
    for (int i = 0; i < l.size(); ++i) {
        grille->addWidget(new QLabel(etiquettes[i], form), i, 0);
        grille->addWidget(l[i], i, 1);
    }
}

TFormGestionCentraliseeEvaluation::TFormGestionCentraliseeEvaluation(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormGestionCentraliseeEvaluation"));
    const TListesEvaluationCentralisee listes = CreerListesEvaluationCentralisee(this);
    ComboBoxSection = listes.Section;
    ComboBoxNiveau = listes.Niveau;
    ComboBoxClasse = listes.Classe;
    ComboBoxSequence = listes.Sequence;
    ComboBoxNbEval = ListeEvaluationCentralisee(this, "ComboBoxNbEval");
    ComboBoxNbEval->addItems({QStringLiteral("1"), QStringLiteral("2")});
    StringGridEvaluations = new QTableWidget(1, 2, this);
    StringGridEvaluations->setObjectName(QStringLiteral("StringGridEvaluations"));
    StringGridEvaluations->setHorizontalHeaderLabels({QStringLiteral("INTITULE"), QStringLiteral("PROPORTION")});
    StringGridEvaluations->setColumnWidth(0, 130);
    StringGridEvaluations->setColumnWidth(1, 135);
    StringGridEvaluations->verticalHeader()->hide();
    BitBtnEnregistrer = new QPushButton(QStringLiteral("Enregistrer"), this);
    BitBtnEnregistrer->setObjectName(QStringLiteral("BitBtnEnregistrer"));
    BitBtnFermer = new QPushButton(QStringLiteral("Fermer"), this);
    BitBtnFermer->setObjectName(QStringLiteral("BitBtnFermer"));
    Perimetre = new TPerimetreEvaluation(ComboBoxSection, ComboBoxNiveau, ComboBoxClasse, this);
    Garde = new TGardeSaisie(this, {StringGridEvaluations});

    auto* grille = new QGridLayout(this);
    PlacerListesEvaluationCentralisee(grille, this, listes, QStringLiteral("NB Eval :"), ComboBoxNbEval);
    grille->addWidget(StringGridEvaluations, 5, 0, 1, 2);
    grille->addWidget(BitBtnEnregistrer, 6, 0);
    grille->addWidget(BitBtnFermer, 6, 1);
    // A view does not take ownership of its delegates; giving the grid as parent is what gets both
    // deleted with it.
    StringGridEvaluations->setItemDelegateForColumn(0, new TDelegateIntitule(StringGridEvaluations));
    StringGridEvaluations->setItemDelegateForColumn(
        1, new TDelegueNombre(StringGridEvaluations, ReglePoidsCreation(), [](double v) { return FormatNote(v); }));
    StringGridEvaluations->setSelectionMode(QAbstractItemView::SingleSelection);
    // Includes the change of current cell, so moving to a cell is enough to open its editor.
    StringGridEvaluations->setEditTriggers(QAbstractItemView::AllEditTriggers);
    StringGridEvaluations->setStyleSheet(QStringLiteral("QTableWidget::item:selected { background: #FFE0FF; color: blue; }"));
    connect(ComboBoxNbEval, &QComboBox::currentIndexChanged, this, &TFormGestionCentraliseeEvaluation::ComboBoxNbEvalChange);
    connect(BitBtnEnregistrer, &QPushButton::clicked, this, &TFormGestionCentraliseeEvaluation::BitBtnEnregistrerClick);
    connect(BitBtnFermer, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormGestionCentraliseeEvaluation::Preparer()
{
    MenuOuverture::Legende(this, QStringLiteral(" -- Création des évaluations"));
    Perimetre->Charger();
    ComboBoxSequence->setCurrentIndex(0);
    ComboBoxNbEval->setCurrentIndex(0);
    // Called by hand because setCurrentIndex emits nothing when index 0 is already current, as it
    // is after construction; the grid would otherwise open with no titles or weights.
    ComboBoxNbEvalChange();
}

void TFormGestionCentraliseeEvaluation::Ouvrir(QWidget* owner)
{
    TFormGestionCentraliseeEvaluation form(owner);
    form.Preparer();
    CenterForm(&form);
    ShowModal(&form);
}

// Puts every cell back to its default, so a change of the number of evaluations discards what was
// typed. The defaults already add up to 100: one row "EVA" at 100, or "EVA1" and "EVA2" at 50
// each. setItem deletes the item it replaces, and the guard then takes these defaults as the saved
// state.
void TFormGestionCentraliseeEvaluation::ComboBoxNbEvalChange()
{
    const bool deux = ComboBoxNbEval->currentText() == QStringLiteral("2");
    StringGridEvaluations->setRowCount(deux ? 2 : 1);
    const QStringList titres = deux ? QStringList{QStringLiteral("EVA1"), QStringLiteral("EVA2")} : QStringList{QStringLiteral("EVA")};
    for (int i = 0; i < titres.size(); ++i) {
        StringGridEvaluations->setItem(i, 0, new QTableWidgetItem(titres[i]));
        auto* poids = new QTableWidgetItem(FormatNote(deux ? 50.0 : 100.0));
        poids->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        StringGridEvaluations->setItem(i, 1, poids);
    }
    Garde->Enregistre();
}

void TFormGestionCentraliseeEvaluation::BitBtnEnregistrerClick()
{
    QList<QPair<QString, QString>> lignes;
    for (int i = 0; i < StringGridEvaluations->rowCount(); ++i) {
        const auto texte = [&](int c) {
            // A cell without an item gives a null pointer; it is read as empty text, which
            // RefusCreationEvaluations then refuses.
            const QTableWidgetItem* it = StringGridEvaluations->item(i, c);
            return it ? it->text() : QString();
        };
        lignes.append({texte(0), texte(1)});
    }
    // Then each title against its column's length.
    QList<TChampSaisi> intitules;
    for (const auto& l : lignes)
        intitules.append({QStringLiteral("Intitulé"), l.first.trimmed(), QStringLiteral("proportion_devoirs"), QStringLiteral("intitule")});
    QString refus = RefusCreationEvaluations(lignes);
    // Lengths are checked only once the rows themselves are accepted, so a single refusal is shown
    // at a time.
    if (refus.isEmpty()) refus = RefusSaisie(intitules);
    if (!refus.isEmpty()) {
        PlayFailureSound();
        MessageDlg(refus, TMsgDlgType::mtWarning, mbOK);
        return;
    }
    // No is the default answer: depending on the lists, one Yes can write to every class of the
    // school.
    if (MessageDlgDefaut(QStringLiteral("Voulez-vous créer ces évaluations pour TOUTES les matières pour lesquelles les notes n'ont pas "
                                        "encore été saisies ?"),
                         TMsgDlgType::mtConfirmation, mbYesNo, mbNo) != mrYes)
        return;
    bool ok = false;
    // ok is not tested again, because RefusCreationEvaluations has read these same texts through
    // LirePoids and refused any it could not read. With a single row, the second evaluation is
    // passed on as an empty title with weight 0.
    const double p1 = LirePoids(lignes[0].second, &ok);
    const double p2 = lignes.size() > 1 ? LirePoids(lignes[1].second, &ok) : 0;
    const QString rapport = CreerEvaluationsCentralisees(Perimetre->CodeClasse(), Perimetre->CodeNiveau(), Perimetre->IdSection(),
                                                         ComboBoxSequence->currentText(), lignes[0].first.trimmed(), p1,
                                                         lignes.size() > 1 ? lignes[1].first.trimmed() : QString(), p2);
    if (rapport.isEmpty()) return;  // not written: what was typed stays to be saved
    Garde->Enregistre();
    ShowMessage(rapport);
}
