/*
 * Tells the user why a list or drop-down is empty: either nothing exists yet, with the menu or
 * button that creates it, or a choice is first needed in another list. Signaler gives a list its
 * two sentences and Attendre names the list it depends on; both go through one TIndicateur
 * attached to the widget. That object listens to the list's model and to the choice in the list
 * above, and works out its text afresh at each change. A view shows the text in a label over its
 * area, a drop-down in its placeholder and tool tip, which get their former values back when
 * entries arrive.
 */
#include "ListeVide.h"

#include "CheminsMenu.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QVariant>

namespace ListeVide {

// Contenu("Aucune note : saisissez-les", P, "une note") gives "Aucune note : saisissez-les dans
// P." and "Choisissez d'abord une note.". The first argument must therefore read well before "
// dans ", and the last one needs its article.
TContenu Contenu(const QString& aucun, const QString& chemin, const QString& choisir)
{
    return {aucun + QStringLiteral(" dans ") + chemin + QLatin1Char('.'), QStringLiteral("Choisissez d'abord ") + choisir + QLatin1Char('.')};
}

TContenu ParBouton(const QString& aucun, const QAbstractButton* bouton, const QString& choisir)
{
    // The caption as the button shows it: "&&" is an ampersand, a lone "&" marks the mnemonic.
    QString legende;
    // Without a button the caption stays empty and the quotation marks enclose nothing.
    if (bouton) {
        const QString t = bouton->text();
        for (int i = 0; i < t.size(); ++i) {
            // Skips the marker and lets the next character through, whatever it is: "R&&D &Liste"
            // becomes "R&D Liste". A "&" at the very end has nothing after it and is dropped.
            if (t[i] == QLatin1Char('&') && i + 1 < t.size()) ++i;
            else if (t[i] == QLatin1Char('&')) continue;
            legende += t[i];
        }
    }
    // With an empty choisir the second sentence stays empty too, and Texte then falls back on its
    // general wording for the lists that wait on this one.
    return {aucun + QStringLiteral(" avec « ") + legende + QStringLiteral(" »."),
            choisir.isEmpty() ? QString() : QStringLiteral("Choisissez d'abord ") + choisir + QLatin1Char('.')};
}

namespace {

// Key of the dynamic property that leads from a widget to its indicator; De reads what the
// constructor stores under it.
const char* const kPropriete = "_duruzi_liste_vide";

// What a signalled list carries: its contents, the list it waits for, and what it showed before
// its text took their place (a drop-down list's placeholder, tool tip and minimum width).
class TIndicateur : public QObject {
public:
    // The list is the parent, so Qt deletes the indicator along with it. One widget must have one
    // indicator, as a second would replace the first in the property while both stayed alive: go
    // through De before creating one.
    explicit TIndicateur(QWidget* liste) : QObject(liste), liste_(liste)
    {
        liste->setProperty(kPropriete, QVariant::fromValue<QObject*>(this));
        if (auto* vue = qobject_cast<QAbstractItemView*>(liste)) {
            vue_ = true;
            etiquette_ = new QLabel(vue->viewport());
            etiquette_->setObjectName(QStringLiteral("IndicationListeVide"));
            etiquette_->setAlignment(Qt::AlignCenter);
            etiquette_->setWordWrap(true);
            etiquette_->setMargin(8);
            // Clicks pass through the label to the view beneath it.
            etiquette_->setAttribute(Qt::WA_TransparentForMouseEvents);
            etiquette_->setForegroundRole(QPalette::PlaceholderText);
            etiquette_->hide();
            // The label sits in no layout, so its size has to follow the view's area through
            // eventFilter.
            vue->viewport()->installEventFilter(this);
        }
    }

    static TIndicateur* De(const QWidget* liste)
    {
        // The class has no Q_OBJECT macro, which qobject_cast requires, hence dynamic_cast. A
        // widget without the property yields a null pointer.
        return liste ? dynamic_cast<TIndicateur*>(liste->property(kPropriete).value<QObject*>()) : nullptr;
    }

    void SetContenu(const TContenu& contenu)
    {
        contenu_ = contenu;
        Suivre();
        Afficher();
        // The lists waiting for a choice in this one ask for it by this one's name.
        for (const QPointer<TIndicateur>& d : dependants_)
            if (d) d->Afficher();
    }

    // Can be called again: the links to the former list above are cut first, or its changes would
    // go on refreshing this one. A null dessus leaves the list waiting for nothing.
    void SetDessus(QWidget* dessus, const QString& choix)
    {
        choix_ = choix;
        if (dessus_) {
            disconnect(dessus_, nullptr, this, nullptr);
            if (TIndicateur* d = De(dessus_)) d->dependants_.removeAll(this);
        }
        if (selectionDessus_) disconnect(selectionDessus_, nullptr, this, nullptr);
        dessus_ = dessus;
        selectionDessus_ = nullptr;
        if (dessus) {
            TIndicateur* d = De(dessus);
            // The list above gets an indicator even if it was not signalled, so that it can record
            // who depends on it. With no contents of its own, that indicator has no sentence to
            // show, and a later Signaler on the list fills it in.
            if (!d) d = new TIndicateur(dessus);
            if (!d->dependants_.contains(this)) d->dependants_.append(this);
        }
        if (auto* c = qobject_cast<QComboBox*>(dessus)) {
            connect(c, &QComboBox::currentIndexChanged, this, [this] { Afficher(); });
        } else if (auto* v = qobject_cast<QAbstractItemView*>(dessus); v && v->selectionModel()) {
            // A view reports its current entry through its selection model, and Qt creates a new
            // one at each setModel, so the view above should have its model before this call. The
            // pointer is kept to disconnect it later.
            selectionDessus_ = v->selectionModel();
            connect(selectionDessus_, &QItemSelectionModel::currentChanged, this, [this] { Afficher(); });
        }
        Afficher();
    }

    const TContenu& Contenu() const { return contenu_; }

    // A list without a model counts as empty. Rows are counted under the root index, as a view may
    // show just one branch of its model.
    bool Vide() const
    {
        const QAbstractItemModel* m = Modele();
        return !m || m->rowCount(Racine()) == 0;
    }

    // Waiting takes three things: this list is empty, there is a list above, and nothing is
    // current there. Once something is chosen above and this list is still empty, Texte turns to
    // the "nothing exists" sentence.
    bool Attend() const
    {
        if (!Vide() || !dessus_) return false;
        if (auto* c = qobject_cast<const QComboBox*>(dessus_.data())) return c->currentIndex() < 0;
        if (auto* v = qobject_cast<const QAbstractItemView*>(dessus_.data())) return !v->currentIndex().isValid();
        return false;
    }

    // Empty text means nothing to show. While waiting, the sentence given to Attendre comes first,
    // then the Choisir of the list above, then a general one: a class list waiting on a list
    // signalled with Sections() shows "Choisissez d'abord une section.".
    QString Texte() const
    {
        if (!Vide()) return QString();
        if (Attend()) {
            if (!choix_.isEmpty()) return choix_;
            const TIndicateur* d = De(dessus_);
            return d && !d->contenu_.Choisir.isEmpty() ? d->contenu_.Choisir
                                                       : QStringLiteral("Choisissez d'abord une entrée de la liste au-dessus.");
        }
        return contenu_.Aucun;
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (etiquette_ && e->type() == QEvent::Resize && o == etiquette_->parentWidget())
            etiquette_->setGeometry(etiquette_->parentWidget()->rect());
        // The event is only observed; returning true would keep the resize from the view's own
        // area.
        return false;
    }

private:
    const QAbstractItemModel* Modele() const
    {
        if (auto* c = qobject_cast<const QComboBox*>(liste_)) return c->model();
        if (auto* v = qobject_cast<const QAbstractItemView*>(liste_)) return v->model();
        return nullptr;
    }

    QModelIndex Racine() const
    {
        if (auto* c = qobject_cast<const QComboBox*>(liste_)) return c->rootModelIndex();
        if (auto* v = qobject_cast<const QAbstractItemView*>(liste_)) return v->rootIndex();
        return {};
    }

    // Follows the model of the list (a view may be given another one).
    void Suivre()
    {
        QAbstractItemModel* m = const_cast<QAbstractItemModel*>(Modele());
        // Afficher calls this at each update; stopping here when the model is unchanged keeps the
        // connections below from being made twice.
        if (m == modele_) return;
        if (modele_) disconnect(modele_, nullptr, this, nullptr);
        modele_ = m;
        if (!m) return;
        // Before the first entry goes in, a drop-down list gets back what it was: without a
        // placeholder it selects its first entry, as it always did.
        connect(m, &QAbstractItemModel::rowsAboutToBeInserted, this, [this] { Retirer(); });
        connect(m, &QAbstractItemModel::rowsInserted, this, [this] { Afficher(); });
        connect(m, &QAbstractItemModel::rowsRemoved, this, [this] { Afficher(); });
        connect(m, &QAbstractItemModel::modelReset, this, [this] { Afficher(); });
        connect(m, &QAbstractItemModel::layoutChanged, this, [this] { Afficher(); });
    }

    // Every change ends here, whether in the contents, the model or the list above. The text is
    // computed again from the present state, so the order in which the changes come does not
    // matter.
    void Afficher()
    {
        if (!liste_) return;
        Suivre();
        const QString texte = Texte();
        if (vue_) {
            // The label goes with the view's area, before the view's model when the view is destroyed.
            if (!etiquette_) return;
            etiquette_->setText(texte);
            etiquette_->setGeometry(etiquette_->parentWidget()->rect());
            etiquette_->setVisible(!texte.isEmpty());
            return;
        }
        auto* c = qobject_cast<QComboBox*>(liste_.data());
        if (!c) return;
        if (texte.isEmpty()) {
            Retirer();
            return;
        }
        // Saved on the first display only. When one sentence replaces another, the widget already
        // holds the former sentence, and saving again would lose the original values.
        if (!montre_) {
            placeholder_ = c->placeholderText();
            if (c->lineEdit()) placeholderSaisie_ = c->lineEdit()->placeholderText();
            infoBulle_ = c->toolTip();
            largeurMin_ = c->minimumWidth();
            montre_ = true;
        }
        c->setPlaceholderText(texte);
        // A list the user may type into shows it in its entry field.
        if (c->lineEdit()) c->lineEdit()->setPlaceholderText(texte);
        c->setToolTip(texte);
        // Wide enough to show the text whole, when the form lays itself out before it shows: once
        // shown, nothing under the user's mouse moves when a choice empties a list (the text is
        // then whole in the tool tip).
        if (c->window()->isVisible()) return;
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        const QSize contenu(c->fontMetrics().horizontalAdvance(texte), c->fontMetrics().height());
        // The style adds the frame and the arrow to the text's size. The comparison is with the
        // original minimum, not the current one: from 120, a sentence needing 310 gives 310, and a
        // later one needing 90 gives 120.
        c->setMinimumWidth(qMax(largeurMin_, c->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, contenu, c).width()));
    }

    void Retirer()
    {
        auto* c = qobject_cast<QComboBox*>(liste_.data());
        // Views and lists showing no sentence stop here, so the call made before each insertion
        // has an effect just once.
        if (!c || !montre_) return;
        montre_ = false;
        c->setPlaceholderText(placeholder_);
        if (c->lineEdit()) c->lineEdit()->setPlaceholderText(placeholderSaisie_);
        c->setToolTip(infoBulle_);
        // A shown form keeps its layout: the list keeps the width it was given.
        if (!c->window()->isVisible()) c->setMinimumWidth(largeurMin_);
    }

    QPointer<QWidget> liste_;
    QPointer<QWidget> dessus_;
    // Weak pointers: a waiting list that is destroyed leaves a null entry, which SetContenu skips.
    QList<QPointer<TIndicateur>> dependants_;
    QPointer<QItemSelectionModel> selectionDessus_;
    QString choix_;
    QPointer<QAbstractItemModel> modele_;
    bool vue_ = false;
    QPointer<QLabel> etiquette_;
    TContenu contenu_;
    // True while a drop-down shows a sentence; the saved values below have a meaning only during
    // that time.
    bool montre_ = false;
    QString placeholder_;
    QString placeholderSaisie_;
    QString infoBulle_;
    int largeurMin_ = 0;
};

// Finds or creates, so repeated calls on a list update the same indicator. The list must not be
// null, which the callers check.
TIndicateur* Indicateur(QWidget* liste)
{
    TIndicateur* i = TIndicateur::De(liste);
    return i ? i : new TIndicateur(liste);
}

} // namespace

TContenu Sections()
{
    return Contenu(QStringLiteral("Aucune section : créez-en"), CheminMenuSections, QStringLiteral("une section"));
}

// Differs from Sections by "d'abord" in its first sentence; the menu and the choice are the same.
TContenu SansSection()
{
    return Contenu(QStringLiteral("Aucune section : créez-en d'abord"), CheminMenuSections, QStringLiteral("une section"));
}

TContenu Niveaux()
{
    return Contenu(QStringLiteral("Aucun niveau : créez-en"), CheminMenuNiveaux, QStringLiteral("un niveau"));
}

TContenu Classes()
{
    return Contenu(QStringLiteral("Aucune classe : créez-en"), CheminMenuClasses, QStringLiteral("une classe"));
}

TContenu ClassesEnseignees()
{
    return Contenu(QStringLiteral("Aucune classe : les enseignants des matières de chaque classe se donnent"),
                   CheminMenuMatieresParClasse, QStringLiteral("une classe"));
}

TContenu ClassesTitulaire()
{
    return Contenu(QStringLiteral("Aucune classe : le professeur titulaire d'une classe se donne"), CheminMenuParametrerClasses,
                   QStringLiteral("une classe"));
}

TContenu Matieres()
{
    return Contenu(QStringLiteral("Aucune matière : créez-en"), CheminMenuMatieres, QStringLiteral("une matière"));
}

TContenu MatieresDeLaClasse()
{
    return Contenu(QStringLiteral("Aucune matière : les matières de chaque classe se donnent"), CheminMenuMatieresParClasse,
                   QStringLiteral("une matière"));
}

// The sentence names the sequence because subjects may well exist here while none has an
// evaluation in it.
TContenu MatieresEvaluees()
{
    return Contenu(QStringLiteral("Aucune matière n'a d'évaluation dans cette séquence : créez-en"), CheminMenuEvaluations,
                   QStringLiteral("une matière"));
}

TContenu Evaluations()
{
    return Contenu(QStringLiteral("Aucune évaluation : créez-en"), CheminMenuEvaluations, QStringLiteral("une évaluation"));
}

TContenu Eleves()
{
    return Contenu(QStringLiteral("Aucun élève : inscrivez-en"), CheminMenuNouvelEleve, QStringLiteral("un élève"));
}

TContenu Personnel()
{
    return Contenu(QStringLiteral("Aucun membre du personnel : enregistrez-en"), CheminMenuNouveauPersonnel,
                   QStringLiteral("un membre du personnel"));
}

// Points to the same menu as Personnel, with its own wording.
TContenu Enseignants()
{
    return Contenu(QStringLiteral("Aucun enseignant : enregistrez-en"), CheminMenuNouveauPersonnel, QStringLiteral("un enseignant"));
}

TContenu Departements()
{
    return Contenu(QStringLiteral("Aucun département : créez-en"), CheminMenuDepartements, QStringLiteral("un département"));
}

TContenu Grades()
{
    return Contenu(QStringLiteral("Aucun grade : créez-en"), CheminMenuGrades, QStringLiteral("un grade"));
}

TContenu Fonctions()
{
    return Contenu(QStringLiteral("Aucune fonction : créez-en"), CheminMenuFonctions, QStringLiteral("une fonction"));
}

TContenu Examens()
{
    return Contenu(QStringLiteral("Aucun examen : créez-en"), CheminMenuExamens, QStringLiteral("un examen"));
}

TContenu Series()
{
    return Contenu(QStringLiteral("Aucune série : créez-en"), CheminMenuSeries, QStringLiteral("une série"));
}

TContenu Salles()
{
    return Contenu(QStringLiteral("Aucune salle : créez-en"), CheminMenuSalles, QStringLiteral("une salle"));
}

TContenu Notes()
{
    return Contenu(QStringLiteral("Aucune note : saisissez-les"), CheminMenuSaisieNotes, QStringLiteral("une note"));
}

// The choice asked for is a sequence, not a mark: that sentence appears in the lists that wait on
// this one.
TContenu NotesSequentielles()
{
    return Contenu(QStringLiteral("Aucune note séquentielle calculée : calculez-les"), CheminMenuNotesSequentielles,
                   QStringLiteral("une séquence"));
}

TContenu Moyennes()
{
    return Contenu(QStringLiteral("Aucune moyenne calculée : calculez-les"), CheminMenuMoyennes, QStringLiteral("une période"));
}

TContenu Absences()
{
    return Contenu(QStringLiteral("Aucune absence : enregistrez-les"), CheminMenuAbsences, QStringLiteral("un élève"));
}

TContenu Competences()
{
    return Contenu(QStringLiteral("Aucune compétence : créez-en"), CheminMenuCompetences, QStringLiteral("une compétence"));
}

TContenu Utilisateurs()
{
    return Contenu(QStringLiteral("Aucun utilisateur : créez-en"), CheminMenuUtilisateurs, QStringLiteral("un utilisateur"));
}

// A search of spaces alone counts as none. With " abc " the sentence quotes « abc », and Choisir
// is kept, since lists that wait on this one still need it.
TContenu Recherche(const TContenu& contenu, const QString& recherche)
{
    if (recherche.trimmed().isEmpty()) return contenu;
    return {QStringLiteral("Rien ne répond à la recherche « ") + recherche.trimmed() + QStringLiteral(" »."), contenu.Choisir};
}

void Signaler(QComboBox* liste, const TContenu& contenu)
{
    if (liste) Indicateur(liste)->SetContenu(contenu);
}

void Signaler(QAbstractItemView* liste, const TContenu& contenu)
{
    if (liste) Indicateur(liste)->SetContenu(contenu);
}

void Attendre(QWidget* liste, QWidget* dessus, const QString& choix)
{
    // Works before or after Signaler, as both share the indicator found or created here.
    if (liste) Indicateur(liste)->SetDessus(dessus, choix);
}

QString Indication(const QWidget* liste)
{
    const TIndicateur* i = TIndicateur::De(liste);
    return i ? i->Texte() : QString();
}

// Having an indicator is not enough: Attendre creates one for a list, and for the list above it,
// without giving contents. The first sentence tells them apart.
bool Signalee(const QWidget* liste)
{
    const TIndicateur* i = TIndicateur::De(liste);
    return i && !i->Contenu().Aucun.isEmpty();
}

bool EnAttente(const QWidget* liste)
{
    const TIndicateur* i = TIndicateur::De(liste);
    // False for a list without an indicator, and for one that already has entries whatever the
    // state of the list above.
    return i && i->Attend();
}

} // namespace ListeVide
