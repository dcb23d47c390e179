#include "MenuRegistry.h"

#include "LoginState.h"
#include "ObjectLists.h"
#include "UniteCClasse.h"
#include "UniteCMatiere.h"
#include "UniteCNiveau.h"
#include "UniteCSection.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QWidget>

#include <map>

namespace {

std::map<QString, TMenuOpener>& Openers()
{
    static std::map<QString, TMenuOpener> openers;
    return openers;
}

} // namespace

namespace MenuRegistry {

void Register(const QString& item, TMenuOpener opener)
{
    if (opener) Openers()[item] = std::move(opener);
    else Openers().erase(item);
}

void Unregister(const QString& item)
{
    Openers().erase(item);
}

bool IsRegistered(const QString& item)
{
    return Openers().count(item) > 0;
}

bool Open(const QString& item, const TMenuContext& context)
{
    const auto it = Openers().find(item);
    if (it == Openers().end()) return false;
    // A copy: the opener may register again while it runs.
    const TMenuOpener opener = it->second;
    opener(context);
    return true;
}

QStringList RegisteredItems()
{
    QStringList items;
    for (const auto& [name, opener] : Openers()) items << name;
    return items;
}

void Clear()
{
    Openers().clear();
}

} // namespace MenuRegistry

// ---------------------------------------------------------------------------------------------
// Opening procedure

namespace MenuOuverture {

namespace {
void Selectionner(QComboBox* liste, int index)
{
    liste->setCurrentIndex(index < liste->count() ? index : -1);
}
} // namespace

QString TitreFiche(const QString& texte)
{
    qsizetype debut = 0;
    while (debut < texte.size() && (texte.at(debut).isSpace() || texte.at(debut) == QLatin1Char('-'))) ++debut;
    QString titre = texte.mid(debut).trimmed();
    if (titre.endsWith(QLatin1Char('.')) && !titre.endsWith(QStringLiteral(".."))) titre.chop(1);
    return titre;
}

void Legende(QWidget* form, const QString& texte)
{
    form->setWindowTitle(TitreFiche(texte));
}

bool ActionPermise(const QString& code)
{
    const TLoginState& s = Session();
    return code.isEmpty() ? s.CanEditArchive : s.CanWrite(code);
}

void Classes(QComboBox* liste, bool avecTout, int index)
{
    TCClasse::LoadComboboxClasse(liste, Session().Annee, QString(), avecTout);
    Selectionner(liste, index);
}

void ClassesDuNiveau(QComboBox* liste, const QString& codeNiveau, int index)
{
    TCClasse::LoadComboboxClasse(liste, Session().Annee, codeNiveau, false);
    Selectionner(liste, index);
}

void MatieresDeLaClasse(QComboBox* liste, const QString& codeClasse, int index)
{
    TCMatiere::FreeComboboxMatiere(liste);
    if (codeClasse.isEmpty()) return;
    TCMatiere::LoadComboboxMatiereByClasse(liste, Session().Annee, codeClasse, QString());
    Selectionner(liste, index);
}

void ClassesEnseignant(QComboBox* liste, int index)
{
    const TLoginState& s = Session();
    if (s.IsEnseignant) TCClasse::LoadComboboxClasseByEnseignant(liste, s.Annee, QString(), s.Login, false);
    else TCClasse::LoadComboboxClasse(liste, s.Annee, QString(), false);
    Selectionner(liste, index);
}

void ClassesTitulaire(QComboBox* liste, int index)
{
    const TLoginState& s = Session();
    if (s.IsEnseignant) TCClasse::LoadComboboxClasseByProfTitutalire(liste, s.Annee, QString(), s.Login, false);
    else TCClasse::LoadComboboxClasse(liste, s.Annee, QString(), false);
    Selectionner(liste, index);
}

void Niveaux(QComboBox* liste, bool avecTout, int index)
{
    TCNiveau::LoadComboboxNiveau(liste, Session().Annee, -1, avecTout);
    Selectionner(liste, index);
}

void Sections(QComboBox* liste, bool avecTout, int index)
{
    TCSection::LoadCombobox(liste, Session().Annee, avecTout);
    Selectionner(liste, index);
}

void CascadeSectionNiveauClasse(QComboBox* sections, QComboBox* niveaux, QComboBox* classes)
{
    const QString annee = Session().Annee;
    TCSection::FreeCombobox(sections);
    Sections(sections);
    TCNiveau::FreeComboboxNiveau(niveaux);
    if (auto* section = ItemObjectAs<TCSection>(sections, sections->currentIndex())) {
        TCNiveau::LoadComboNiveauBySection(niveaux, annee, section->GetId());
        Selectionner(niveaux, 0);
    }
    TCClasse::FreeComboboxClasse(classes);
    if (auto* niveau = ItemObjectAs<TCNiveau>(niveaux, niveaux->currentIndex())) ClassesDuNiveau(classes, niveau->GetCode());
}

} // namespace MenuOuverture
