/*
 * Builds and runs the dialog that edits the matricule format of one scope. Choosing a scope fills
 * the section, level and class lists from the widest to the narrowest, and these handlers end in
 * RefreshParams, which clears the form and loads the stored format of the entity selected. Saving
 * goes the other way: ReadParams turns the controls into a TCParamMatricule, RefusFormatMatricule
 * judges it and EnregistrerFormatMatricule writes it. The array composantes_ holds the controls of
 * prefix, infix and suffix, so that loading, clearing and reading each use one loop. Handlers that
 * refill a list block its signals first, otherwise one choice would trigger several reloads.
 */
#include "UnitGenerationMatricule.h"

#include "ControleSaisie.h"
#include "Dialogs.h"
#include "DonneesMatricule.h"
#include "EcritureEnTransaction.h"
#include "Exceptions.h"
#include "GridList.h"
#include "LoginState.h"
#include "MenuRegistry.h"
#include "ObjectLists.h"
#include "SaisieNombre.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UniteCClasse.h"
#include "UniteCNiveau.h"
#include "UniteCParamMatricule.h"
#include "UniteCSection.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
// The entity code stored with level "0": the whole school has no entity whose code could be used.
// Rows are found again by this value, so changing it would cut off the school formats already
// stored.
const QString kEcole = QStringLiteral("####");

QComboBox* Liste(QWidget* owner, const QString& name, const QStringList& items = {})
{
    auto* c = new QComboBox(owner);
    c->setObjectName(name);
    c->addItems(items);
    // Qt selects the first item when items are added to an empty combo box. Going back to -1
    // leaves the list without a choice, so that picking even the first item is a change and fires
    // the signal.
    c->setCurrentIndex(-1);
    return c;
}

QLineEdit* Champ(QWidget* owner, const QString& name)
{
    auto* e = new QLineEdit(owner);
    e->setObjectName(name);
    return e;
}

// A length typed in a numeric field; -1 when it holds none (empty, a lone sign): the save refuses
// it, never counting it 0.
int Longueur(const TChampNombre* champ)
{
    double v = 0;
    // Juger hands back a double, hence the rounding to a whole number of characters.
    return champ->Juger(v) == TRefusNombre::Aucun ? qRound(v) : -1;
}

// The class of characters of a generated component: "0", "1", "2", empty when none is chosen.
QString Classe(const QComboBox* liste)
{
    const int i = liste->currentIndex();
    // The position in the list is the stored code, so the order of the items (Alphanumérique,
    // Alphabétique, Numérique) must not change without converting the stored rows. RefreshParams
    // does the reverse mapping.
    return i < 0 ? QString() : QString::number(i);
}
} // namespace

// Builds the widgets first, then empties them, and connects the scope, section, level and class
// lists last, so that no step of the construction reaches a handler that loads data. ClearParams
// needs composantes_ and EditExemple filled in, and can't be called earlier.
TFormGenerationMatricule::TFormGenerationMatricule(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormGenerationMatricule"));
    ComboBoxPortee = Liste(this, QStringLiteral("ComboBoxPortee"),
                           {QStringLiteral("Tout l'établissement"), QStringLiteral("Une section"), QStringLiteral("Un niveau"),
                            QStringLiteral("Une classe")});
    ComboBoxSection = Liste(this, QStringLiteral("ComboBoxSection"));
    ComboBoxNiveau = Liste(this, QStringLiteral("ComboBoxNiveau"));
    ComboBoxClasse = Liste(this, QStringLiteral("ComboBoxClasse"));
    // Disabled until a scope needs them. The section and level handlers also test isEnabled to
    // know whether a narrower list is in use.
    for (QComboBox* c : {ComboBoxSection, ComboBoxNiveau, ComboBoxClasse}) c->setEnabled(false);
    auto* portee = new QGroupBox(QStringLiteral("Portée"), this);
    portee->setObjectName(QStringLiteral("GroupBoxPortee"));
    auto* fp = new QFormLayout(portee);
    fp->addRow(ComboBoxPortee);
    fp->addRow(QStringLiteral("Section :"), ComboBoxSection);
    fp->addRow(QStringLiteral("Niveau :"), ComboBoxNiveau);
    fp->addRow(QStringLiteral("Classe :"), ComboBoxClasse);

    auto* groupes = new QHBoxLayout;
    // What differs between the three groups. The part name goes into the object names, for example
    // "Prefixe" gives ComboBoxPrefixeChar, and the row order fixes the indexes of composantes_: 0
    // prefix, 1 infix, 2 suffix.
    const struct {
        const char* nom;
        QString titre, avertissement;
    } parties[] = {{"Prefixe", QStringLiteral("Préfixe"), QStringLiteral("Vous devez saisir la valeur du préfixe.")},
                   {"Infixe", QStringLiteral("Infixe"), QStringLiteral("Vous devez saisir la valeur de l'infixe.")},
                   {"Suffixe", QStringLiteral("Suffixe"), QStringLiteral("Vous devez saisir la valeur du suffixe.")}};
    for (int i = 0; i < 3; ++i) {
        const QString n = QLatin1String(parties[i].nom);
        auto* g = new QGroupBox(parties[i].titre, this);
        g->setObjectName(QStringLiteral("GroupBox") + n);
        TComposante& c = composantes_[i];
        c.Etat = Liste(g, QStringLiteral("ComboBox%1ValeurGenereeAbsente").arg(n),
                       {QStringLiteral("Absente"), QStringLiteral("Valeur"), QStringLiteral("Générée")});
        c.Char = Liste(g, QStringLiteral("ComboBox%1Char").arg(n),
                       {QStringLiteral("Alphanumérique"), QStringLiteral("Alphabétique"), QStringLiteral("Numérique")});
        c.Valeur = Champ(g, QStringLiteral("Edit%1Valeur").arg(n));
        // Lengths: whole numbers up to the length of a matricule; a value refused is told and the
        // field shows again what it showed.
        c.Min = new TChampNombre(g, 0, LongueurMaximaleMatricule, 0, QStringLiteral("Longueur min (%1)").arg(parties[i].titre));
        c.Min->setObjectName(QStringLiteral("JvValidateEditMin%1").arg(n));
        c.Max = new TChampNombre(g, 0, LongueurMaximaleMatricule, 0, QStringLiteral("Longueur max (%1)").arg(parties[i].titre));
        c.Max->setObjectName(QStringLiteral("JvValidateEditMax%1").arg(n));
        c.Avertissement = parties[i].avertissement;
        auto* f = new QFormLayout(g);
        f->addRow(QStringLiteral("Type :"), c.Etat);
        f->addRow(QStringLiteral("Caractères :"), c.Char);
        f->addRow(QStringLiteral("Valeur :"), c.Valeur);
        f->addRow(QStringLiteral("Longueur min :"), c.Min);
        f->addRow(QStringLiteral("Longueur max :"), c.Max);
        groupes->addWidget(g);
        // Captures the index by value, as the loop variable is gone when the signal fires; the
        // array is a member and lives as long as the form.
        connect(c.Etat, &QComboBox::currentIndexChanged, this, [this, i] { EtatChange(composantes_[i]); });
    }
    LimiterAuxColonnes({{composantes_[0].Valeur, "generation_matricule.prefixe"},
                        {composantes_[1].Valeur, "generation_matricule.infixe"},
                        {composantes_[2].Valeur, "generation_matricule.suffixe"}});
    // The named members are second pointers to the widgets just built, not other controls. The
    // widgets belong to their Qt parents, so neither set is deleted by hand.
    ComboBoxPrefixeValeurGenereeAbsente = composantes_[0].Etat;
    ComboBoxPrefixeChar = composantes_[0].Char;
    EditPrefixeValeur = composantes_[0].Valeur;
    JvValidateEditMinPrefixe = composantes_[0].Min;
    JvValidateEditMaxPrefixe = composantes_[0].Max;
    ComboBoxInfixeValeurGenereeAbsente = composantes_[1].Etat;
    ComboBoxInfixeChar = composantes_[1].Char;
    EditInfixeValeur = composantes_[1].Valeur;
    JvValidateEditMinInfixe = composantes_[1].Min;
    JvValidateEditMaxInfixe = composantes_[1].Max;
    ComboBoxSuffixeValeurGenereeAbsente = composantes_[2].Etat;
    ComboBoxSuffixeChar = composantes_[2].Char;
    EditSuffixeValeur = composantes_[2].Valeur;
    JvValidateEditMinSuffixe = composantes_[2].Min;
    JvValidateEditMaxSuffixe = composantes_[2].Max;

    EditExemple = Champ(this, QStringLiteral("EditExemple"));
    EditExemple->setReadOnly(true);
    EditExemple->setEnabled(false);
    ButtonEnregistrer = CreerBouton(this, "ButtonEnregistrer", QStringLiteral("Enregistrer"));
    ButtonFermer = CreerBouton(this, "ButtonFermer", QStringLiteral("Fermer"));
    auto* exemple = new QFormLayout;
    exemple->addRow(QStringLiteral("Exemple :"), EditExemple);
    auto* v = new QVBoxLayout(this);
    v->addWidget(portee);
    v->addLayout(groupes);
    v->addLayout(exemple);
    v->addLayout(RangeeBoutons({ButtonEnregistrer}, ButtonFermer));
    resize(720, 440);
    ClearParams();
    // What is typed of each component: its value or its lengths.
    QList<QWidget*> saisie;
    for (const TComposante& c : composantes_) saisie << c.Valeur << c.Min << c.Max;
    Garde = new TGardeSaisie(this, saisie);

    connect(ComboBoxPortee, &QComboBox::currentIndexChanged, this, &TFormGenerationMatricule::ComboBoxPorteeChange);
    connect(ComboBoxSection, &QComboBox::currentIndexChanged, this, &TFormGenerationMatricule::ComboBoxSectionChange);
    connect(ComboBoxNiveau, &QComboBox::currentIndexChanged, this, &TFormGenerationMatricule::ComboBoxNiveauChange);
    connect(ComboBoxClasse, &QComboBox::currentIndexChanged, this, &TFormGenerationMatricule::ComboBoxClasseChange);
    connect(ButtonEnregistrer, &QPushButton::clicked, this, &TFormGenerationMatricule::ButtonEnregistrerClick);
    connect(ButtonFermer, &QPushButton::clicked, this, &TFormGenerationMatricule::ButtonFermerClick);
}

// The lists are released by the classes that filled them. Signals are blocked because emptying a
// list can change its current index, and the handlers would then query the database and show
// messages while the form is closing.
TFormGenerationMatricule::~TFormGenerationMatricule()
{
    const QSignalBlocker b1(ComboBoxSection), b2(ComboBoxNiveau), b3(ComboBoxClasse);
    TCSection::FreeCombobox(ComboBoxSection);
    TCNiveau::FreeComboboxNiveau(ComboBoxNiveau);
    TCClasse::FreeComboboxClasse(ComboBoxClasse);
}

// Prepares the lists the new scope needs. For "Un niveau" (2) the class list is emptied and
// disabled, the sections are loaded with the first one selected, and the levels of that section
// are loaded in turn.
void TFormGenerationMatricule::ComboBoxPorteeChange()
{
    const int portee = ComboBoxPortee->currentIndex();
    const QString annee = Session().Annee;
    {
        // Each list is filled and given a selection below. Unblocked, every step would run the
        // section, level or class handler and load a format for a half-prepared scope; the single
        // refresh comes at the end.
        const QSignalBlocker b1(ComboBoxSection), b2(ComboBoxNiveau), b3(ComboBoxClasse);
        auto vider = [](QComboBox* liste, const std::function<void(QComboBox*)>& liberer) {
            liberer(liste);
            liste->setEnabled(false);
        };
        // Lists narrower than the scope are emptied. With no scope chosen (-1) all three tests
        // hold.
        if (portee < PorteeSection) vider(ComboBoxSection, TCSection::FreeCombobox);
        if (portee < PorteeNiveau) vider(ComboBoxNiveau, TCNiveau::FreeComboboxNiveau);
        if (portee < PorteeClasse) vider(ComboBoxClasse, TCClasse::FreeComboboxClasse);
        if (portee >= PorteeSection) {
            ComboBoxSection->setEnabled(true);
            TCSection::LoadCombobox(ComboBoxSection, annee, false);
            ComboBoxSection->setCurrentIndex(ComboBoxSection->count() > 0 ? 0 : -1);
        }
        if (portee >= PorteeNiveau) {
            ComboBoxNiveau->setEnabled(true);
            // Item 0 is the one just selected, and it is null when the year has no section. Each
            // list depends on the one before it, so the section must be known before levels can be
            // loaded.
            const auto* section = ItemObjectAs<TCSection>(ComboBoxSection, 0);
            if (!section) {
                ShowMessage(QStringLiteral("Veuillez créer les Sections"));
                return;
            }
            TCNiveau::LoadComboNiveauBySection(ComboBoxNiveau, annee, section->GetId());
            ComboBoxNiveau->setCurrentIndex(ComboBoxNiveau->count() > 0 ? 0 : -1);
        }
        if (portee >= PorteeClasse) {
            ComboBoxClasse->setEnabled(true);
            const auto* niveau = ItemObjectAs<TCNiveau>(ComboBoxNiveau, 0);
            if (!niveau) {
                ShowMessage(QStringLiteral("Veuillez créer les niveaux"));
                return;
            }
            TCClasse::LoadComboboxClasse(ComboBoxClasse, annee, niveau->GetCode(), false);
            ComboBoxClasse->setCurrentIndex(ComboBoxClasse->count() > 0 ? 0 : -1);
        }
    }
    ClearParams();
    RefreshParams();
}

// Reloads what depends on the section: nothing more with the section scope, the levels with the
// level scope, the levels and then the classes with the class scope.
void TFormGenerationMatricule::ComboBoxSectionChange()
{
    const auto* section = ItemObjectAs<TCSection>(ComboBoxSection, ComboBoxSection->currentIndex());
    if (ComboBoxNiveau->isEnabled() && section) {
        {
            // Without this, selecting the first level would already run ComboBoxNiveauChange, and
            // the format would be loaded twice.
            const QSignalBlocker bloque(ComboBoxNiveau);
            TCNiveau::LoadComboNiveauBySection(ComboBoxNiveau, Session().Annee, section->GetId());
            ComboBoxNiveau->setCurrentIndex(ComboBoxNiveau->count() > 0 ? 0 : -1);
        }
        // With the class scope the classes follow the level shown.
        if (ComboBoxClasse->isEnabled()) {
            // That handler ends with RefreshParams itself, hence the return just after.
            ComboBoxNiveauChange();
            return;
        }
    }
    RefreshParams();
}

// Also called directly by ComboBoxSectionChange once the levels are reloaded, so it must read the
// current selection and not rely on a signal.
void TFormGenerationMatricule::ComboBoxNiveauChange()
{
    const auto* niveau = ItemObjectAs<TCNiveau>(ComboBoxNiveau, ComboBoxNiveau->currentIndex());
    if (ComboBoxClasse->isEnabled()) {
        const QSignalBlocker bloque(ComboBoxClasse);
        if (niveau) {
            TCClasse::LoadComboboxClasse(ComboBoxClasse, Session().Annee, niveau->GetCode(), false);
            ComboBoxClasse->setCurrentIndex(ComboBoxClasse->count() > 0 ? 0 : -1);
        } else {
            // A section without levels leaves no level selected. The old classes must go, or a
            // format could be shown and saved for a class outside the section displayed.
            TCClasse::FreeComboboxClasse(ComboBoxClasse);
        }
    }
    RefreshParams();
}

// Leaves each component with no state chosen and only its state list usable. ReadParams takes such
// a component as absent.
void TFormGenerationMatricule::ClearParams()
{
    for (const TComposante& c : composantes_) {
        // Only the state list has a handler that reacts to these changes, so it is the only one
        // blocked.
        const QSignalBlocker bloque(c.Etat);
        c.Etat->setCurrentIndex(-1);
        c.Char->setCurrentIndex(-1);
        c.Char->setEnabled(false);
        // The casts give the braced list a single element type, which the loop needs; TChampNombre
        // is a QLineEdit.
        for (QLineEdit* e : {c.Valeur, static_cast<QLineEdit*>(c.Min), static_cast<QLineEdit*>(c.Max)}) {
            e->clear();
            e->setEnabled(false);
        }
    }
    EditExemple->clear();
}

// Turns the selection into the key of a stored row: "0" with the school code, or "1", "2", "3"
// with the code of the selected section, level or class. Level and CodeEntite are set only when it
// returns true.
bool TFormGenerationMatricule::Portee(QString& Level, QString& CodeEntite, bool messages)
{
    auto refus = [messages](const QString& texte) {
        // RefreshParams wants the message; ReadParams asks for silence and words its own warning.
        if (messages) ShowMessage(texte);
        return false;
    };
    switch (ComboBoxPortee->currentIndex()) {
    case PorteeEtablissement:
        Level = QStringLiteral("0");
        CodeEntite = kEcole;
        return true;
    case PorteeSection:
        if (const auto* s = ItemObjectAs<TCSection>(ComboBoxSection, ComboBoxSection->currentIndex())) {
            Level = QStringLiteral("1");
            CodeEntite = s->GetCode();
            return true;
        }
        return refus(QStringLiteral("Veuillez créer les sections"));
    case PorteeNiveau:
        if (const auto* n = ItemObjectAs<TCNiveau>(ComboBoxNiveau, ComboBoxNiveau->currentIndex())) {
            Level = QStringLiteral("2");
            CodeEntite = n->GetCode();
            return true;
        }
        return refus(QStringLiteral("Veuillez créer les niveaux"));
    case PorteeClasse:
        if (const auto* c = ItemObjectAs<TCClasse>(ComboBoxClasse, ComboBoxClasse->currentIndex())) {
            Level = QStringLiteral("3");
            CodeEntite = c->GetCode();
            return true;
        }
        return refus(QStringLiteral("Veuillez créer les Classes"));
    // No scope chosen: false without a message, even when messages are wanted.
    default:
        return false;
    }
}

// Loads in two stages. The form is emptied first, so that an entity without a stored format, or a
// failed read, shows blank controls and not the format of the entity seen before.
void TFormGenerationMatricule::RefreshParams()
{
    ClearParams();
    // Done before the early returns below, so that a form just cleared does not count as typed
    // data.
    Garde->Enregistre();
    QString level, code;
    if (!Portee(level, code, true)) return;
    std::unique_ptr<TCParamMatricule> format;
    // Two cases end here: the read failed, or the scope has no format yet and the user starts from
    // an empty form.
    if (!SansErreur([&] { format.reset(TCParamMatricule::FindByLevelCodeEntite(level, code)); }) || !format) return;
    const struct {
        QString valeur, classe;
        int min, max;
    } lues[] = {{format->GetPrefixe(), format->GetPrefixeChar(), format->GetPrefixeMin(), format->GetPrefixeMax()},
                {format->GetInfixe(), format->GetInfixeChar(), format->GetInfixeMin(), format->GetInfixeMax()},
                {format->GetSuffixe(), format->GetSuffixeChar(), format->GetSuffixeMin(), format->GetSuffixeMax()}};
    for (int i = 0; i < 3; ++i) {
        const TComposante& c = composantes_[i];
        // The state is set silently and EtatChange is called once at the end of the turn, after
        // the fields are filled.
        const QSignalBlocker bloque(c.Etat);
        if (lues[i].valeur == QLatin1String("#")) {
            c.Etat->setCurrentIndex(EtatAbsente);
        } else if (lues[i].valeur == QLatin1String("*")) {
            c.Etat->setCurrentIndex(EtatGeneree);
            // A class other than "0" or "1" is shown as Numérique.
            c.Char->setCurrentIndex(lues[i].classe == QLatin1String("0") ? 0 : lues[i].classe == QLatin1String("1") ? 1 : 2);
            c.Min->setText(QString::number(lues[i].min));
            c.Max->setText(QString::number(lues[i].max));
        } else {
            c.Etat->setCurrentIndex(EtatValeur);
            c.Valeur->setText(lues[i].valeur);
        }
        EtatChange(c);
    }
    // Taken again now that the loaded values are in the fields: they are the new starting point,
    // not something the user typed.
    Garde->Enregistre();
    try {
        EditExemple->setText(TCParamMatricule::Generate(format.get(), true));
    } catch (const std::exception& e) {
        // A format stored elsewhere that makes no matricule: said, so that it is mended here.
        MessageDlg(QStringLiteral("Ce format ne permet de générer aucun matricule :\r\n") + ExceptionMessage(e), TMsgDlgType::mtWarning,
                   mbOK);
    }
}

// Enables only the fields the state uses: class and lengths for a generated part, the text for a
// fixed one, none otherwise. Disabled fields keep their content, so changing the state and back
// loses nothing, and ReadParams ignores them.
void TFormGenerationMatricule::EtatChange(const TComposante& c)
{
    const int etat = c.Etat->currentIndex();
    c.Char->setEnabled(etat == EtatGeneree);
    c.Min->setEnabled(etat == EtatGeneree);
    c.Max->setEnabled(etat == EtatGeneree);
    c.Valeur->setEnabled(etat == EtatValeur);
}

void TFormGenerationMatricule::ComboBoxPrefixeValeurGenereeAbsenteChange()
{
    EtatChange(composantes_[0]);
}

void TFormGenerationMatricule::ComboBoxInfixeValeurGenereeAbsenteChange()
{
    EtatChange(composantes_[1]);
}

void TFormGenerationMatricule::ComboBoxSuffixeValeurGenereeAbsenteChange()
{
    EtatChange(composantes_[2]);
}

// Has three outcomes: a format, nullptr with Averti true when the user has already been told why,
// and nullptr with Averti false when no component is generated, which the caller must report. It
// stops at the first problem, from prefix to suffix.
std::unique_ptr<TCParamMatricule> TFormGenerationMatricule::ReadParams(bool* Averti)
{
    if (Averti) *Averti = false;
    auto avertir = [Averti](const QString& texte) {
        MessageDlg(texte, TMsgDlgType::mtWarning, mbOK);
        if (Averti) *Averti = true;
        return std::unique_ptr<TCParamMatricule>();
    };
    QString level, code;
    // Must come before the Portee test, since the current index is used below to pick a word from
    // an array and -1 would fall outside it.
    if (ComboBoxPortee->currentIndex() < 0) return avertir(QStringLiteral("Veuillez choisir la portée du format."));
    if (!Portee(level, code, false)) {
        // The first entry is never shown: Portee always succeeds for the whole school, so only
        // indexes 1 to 3 get here.
        const QString liste[] = {QString(), QStringLiteral("une section"), QStringLiteral("un niveau"), QStringLiteral("une classe")};
        return avertir(QStringLiteral("Veuillez choisir %1.").arg(liste[ComboBoxPortee->currentIndex()]));
    }
    // A fixed or absent component keeps these defaults and is stored with class "0" and lengths 0.
    struct {
        QString valeur, classe = QStringLiteral("0");
        int min = 0, max = 0;
    } lues[3];
    bool generee = false;
    for (int i = 0; i < 3; ++i) {
        const TComposante& c = composantes_[i];
        switch (c.Etat->currentIndex()) {
        case EtatValeur:
            // Trimmed before the test, so a value made only of spaces counts as empty and none is
            // stored with spaces around it.
            lues[i].valeur = c.Valeur->text().trimmed();
            if (lues[i].valeur.isEmpty()) return avertir(c.Avertissement);
            break;
        case EtatGeneree:
            generee = true;
            lues[i].valeur = QStringLiteral("*");
            lues[i].classe = Classe(c.Char);
            lues[i].min = Longueur(c.Min);
            lues[i].max = Longueur(c.Max);
            // A length left empty is refused, the field showing again what it held.
            for (TChampNombre* champ : {c.Min, c.Max}) {
                double v = 0;
                if (champ->Juger(v) == TRefusNombre::Aucun) continue;
                champ->Valider(v);
                // Averti is set without a box from here, as the field itself reports the refusal;
                // the caller then stays silent.
                if (Averti) *Averti = true;
                return {};
            }
            break;
        // Covers both "Absente" and a component whose state was never chosen (-1).
        default:
            lues[i].valeur = QStringLiteral("#");
        }
    }
    if (!generee) return {};
    // Each component goes value, least length, greatest length, class, which is not the field
    // order of lues. Two lengths swapped here would still compile.
    return std::make_unique<TCParamMatricule>(lues[0].valeur, lues[0].min, lues[0].max, lues[0].classe, lues[1].valeur, lues[1].min,
                                              lues[1].max, lues[1].classe, lues[2].valeur, lues[2].min, lues[2].max, lues[2].classe,
                                              QString(), level, code);
}

// Nothing is written until three gates are passed: the controls can be read, at least one
// component is generated, and the format is accepted.
void TFormGenerationMatricule::ButtonEnregistrerClick()
{
    bool averti = false;
    const std::unique_ptr<TCParamMatricule> format = ReadParams(&averti);
    if (averti) return;
    if (!format) {
        MessageDlg(QStringLiteral("Au moins une composante (Préfixe, Infixe ou Suffixe) doit être générée. Veuillez vous assurer que "
                                  "c'est le cas"),
                   TMsgDlgType::mtWarning, mbOK);
        return;
    }
    // Each length field is limited on its own, but only this check compares them with each other:
    // least 6 with greatest 4 is refused, as are greatest lengths of 15, 10 and 8, which add up to
    // 33. EnregistrerFormatMatricule repeats it and would throw instead of giving this plain
    // warning.
    if (const QString refus = RefusFormatMatricule(*format); !refus.isEmpty()) {
        MessageDlg(refus, TMsgDlgType::mtWarning, mbOK);
        return;
    }
    try {
        EnregistrerFormatMatricule(*format);
    } catch (const std::exception& e) {
        if (TQDataModule) TQDataModule->CloseAllDataSet();
        MontrerEchecEcriture(e, QStringLiteral("Une erreur est survenue.\r\n"));
        // Leaves before Garde->Enregistre, so that what was typed still counts as unsaved and the
        // user can try again.
        return;
    }
    // Only reached once the save has succeeded.
    Garde->Enregistre();
    // The box names the scope of the format and shows a matricule it makes.
    QString portee;
    switch (ComboBoxPortee->currentIndex()) {
    case PorteeSection: portee = QStringLiteral("de la section « %1 »").arg(ComboBoxSection->currentText()); break;
    case PorteeNiveau: portee = QStringLiteral("du niveau « %1 »").arg(ComboBoxNiveau->currentText()); break;
    case PorteeClasse: portee = QStringLiteral("de la classe « %1 »").arg(ComboBoxClasse->currentText()); break;
    default: portee = QStringLiteral("de tout l'établissement"); break;
    }
    QString texte = QStringLiteral("Le format des matricules %1 a été enregistré.").arg(portee);
    // A separate try from the save: a failure to make the example must not be reported as a failed
    // save.
    try {
        texte += QStringLiteral("\r\nExemple de matricule : ") + TCParamMatricule::Generate(format.get(), true);
    } catch (const std::exception&) {
        // The format was checked before its save: without an example the box still says what was saved.
    }
    if (TQDataModule) TQDataModule->CloseAllDataSet();
    MessageDlg(texte, TMsgDlgType::mtInformation, mbOK);
}

void RegisterGenerationMatricule()
{
    MenuRegistry::Register(QStringLiteral("MenuItemParamtreGenerationMatricules"), [](const TMenuContext& c) {
        // A new form for each opening, on the stack: ShowModal returns when it is closed, and the
        // destructor then releases the lists. It opens with no scope chosen and no format loaded.
        TFormGenerationMatricule form(c.Owner);
        MenuOuverture::Legende(&form, QStringLiteral(" -- Paramètres de génération des matricules"));
        ShowModal(&form);
    });
}
