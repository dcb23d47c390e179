// Languages, sections, exams, levels, series and rooms: the result rules of the finders, the
// loaders' items, catch-all entries and selection, the argument checks.

#include "EntityFixture.h"
#include "TALVENFonctionsU.h"
#include "TQDataModuleU.h"
#include "UniteCExamen.h"
#include "UniteCLangue.h"
#include "UniteCNiveau.h"
#include "UniteCSalle.h"
#include "UniteCSection.h"
#include "UniteCSerie.h"

#include <memory>

// Runs the finders and combo box loaders of the school structure against the database, where the
// classes build on one another: a section holds its language, a level holds its section and
// possibly an exam, and series are listed through the exam of a level. Objects from finders are
// owned by the test, those behind combo items are only looked at. How much of the chain is filled
// depends on the call, so a null section, language or exam may be the expected answer. Rows
// inserted along the way change what later searches in the same test return.
template <class T> using Own = std::unique_ptr<T>;

TEST_F(EntityTest, LanguageFinders)
{
    // The search ignores case and returns the code as stored, FR, not as typed.
    Own<TCLangue> fr(TCLangue::FindByCode(QStringLiteral("fr"), Year));
    ASSERT_TRUE(fr);
    EXPECT_EQ(fr->GetCode(), QStringLiteral("FR"));
    EXPECT_EQ(fr->GetLibelle(), QStringLiteral("Français"));
    // This finder takes the year first and the id second, the reverse of the section finder by id.
    Own<TCLangue> byId(TCLangue::FindById(Year, fr->GetId()));
    ASSERT_TRUE(byId);
    EXPECT_EQ(byId->GetCode(), QStringLiteral("FR"));
    Own<TCLangue> en(TCLangue::FindByLibelle(QStringLiteral("english"), Year));
    ASSERT_TRUE(en);
    EXPECT_EQ(en->GetCode(), QStringLiteral("EN"));
    EXPECT_FALSE(Own<TCLangue>(TCLangue::FindByCode(QStringLiteral("DE"), Year)));
    EXPECT_FALSE(Own<TCLangue>(TCLangue::FindById(Year, 42)));
    EXPECT_FALSE(Own<TCLangue>(TCLangue::FindByCode(QStringLiteral("x' OR '1'='1"), Year)));

    // Several rows with the same label: no object, the uniqueness error.
    Exec(QStringLiteral("INSERT INTO langue (code, libelle) VALUES ('EN2', 'ENGLISH')"));
    // The label search ignores case, so ENGLISH and English are now two matches. The delete covers
    // the case where an object comes back instead of an error.
    EXPECT_EQ(Raised([&] { delete TCLangue::FindByLibelle(QStringLiteral("English"), Year); }),
              QStringLiteral("Impossible de renvoyer un résultat unique."));

    // A copy is a distinct object with the same fields.
    TCLangue copy(fr.get());
    EXPECT_EQ(copy.GetId(), fr->GetId());
    EXPECT_EQ(copy.GetCode(), fr->GetCode());
}

TEST_F(EntityTest, ArgumentChecksComeBeforeAnyQuery)
{
    // Space, tab, carriage return and line feed together must count as an empty argument.
    const QString blank = QStringLiteral(" \t\r\n");
    struct Case { std::function<void()> call; const char* message; };
    // One argument per row is bad and the rest are valid, so the message identifies the check that
    // answered. The texts are compared to the letter, final period included: the section loader's
    // message for a null combo box has none, while those of languages and series do.
    const Case cases[] = {
        {[&] { TCLangue::FindByCode(blank, Year); }, "Vous devez passer le code en paramètre."},
        {[&] { TCLangue::FindByCode(QStringLiteral("FR"), blank); }, "Vous devez passer l'année scolaire."},
        {[&] { TCLangue::FindByLibelle(QString(), Year); }, "Vous devez indiquer le libellé."},
        {[&] { TCLangue::FindByLibelle(QStringLiteral("x"), QString()); }, "Vous devez indiquer l'année scolaire."},
        {[&] { TCLangue::FindById(Year, 0); }, "Vous devez passer l'identifiant en paramètre."},
        {[&] { TCLangue::LoadComboboxLangue(nullptr, Year); }, "Impossible de charger un composant null."},
        {[&] { TCSection::LoadCombobox(nullptr, Year, true); }, "Impossible de charger un composant null"},
        {[&] { TCSection::LoadCombobox(&Combo, blank, true); }, "Vous devez indiquer l'année scolaire."},
        {[&] { TCSection::FindById(0, Year); }, "Vous devez indiquer l'identifiant de la section."},
        {[&] { TCSection::FindByCode(blank, Year); }, "Vous devez indiquer le code de la section."},
        {[&] { TCSection::FindByLangue(-1, Year); }, "Vous devez indiquer la langue."},
        {[&] { TCExamen::FindByNom(QString(), Year); }, "Vous devez passer le nom de la série en paramètre."},
        {[&] { TCExamen::FindByID(1, blank); }, "Vous devez passer l'année scolaire."},
        {[&] { TCNiveau::FindByCode(blank, Year); }, "Vous devez indiquer le code du niveau."},
        {[&] { TCNiveau::FindNiveauSuperieur(nullptr, Year); }, "Vous devez indiquer le niveau courant."},
        {[&] { TCNiveau::FindByChamp(QString(), QStringLiteral("1"), Year); }, "Vous devez indiquer le nom du champ."},
        {[&] { TCNiveau::CountByChamp(QStringLiteral("ordre"), blank, Year); }, "Vous devez indiquer la valeur du champ."},
        {[&] { TCNiveau::LoadComboNiveauBySection(&Combo, Year, 0); }, "Vous devez indiquer l'identifiant de la section."},
        {[&] { TCNiveau::LoadComboNiveauBySection(&Combo, blank, 1); }, "Vous devez indiquer l'année scolaire."},
        {[&] { TCNiveau::ExamenRequisPourPrommotion(QStringLiteral("6E"), blank); }, "Vous devez indiquer l'année scolaire."},
        {[&] { TCSerie::FindNameByNum(-1, Year); }, "Vous devez passer un numéro de série positif."},
        {[&] { TCSerie::LoadComboboxSerie(nullptr, Year, true); }, "Impossible de charger un composant null."},
        {[&] { TCSalle::LoadComboboxSalle(&Combo, blank, true); }, "Vous devez passer l'année scolaire."},
    };
    for (const Case& c : cases) EXPECT_EQ(Raised(c.call), QString::fromUtf8(c.message));
}

TEST_F(EntityTest, SectionFindersAndList)
{
    Own<TCSection> esg(TCSection::FindByCode(QStringLiteral("esg"), Year));
    ASSERT_TRUE(esg);
    ASSERT_TRUE(esg->GetLangue());
    EXPECT_EQ(esg->GetLangue()->GetCode(), QStringLiteral("FR"));
    Own<TCSection> byLangue(TCSection::FindByLangue(2, Year));
    ASSERT_TRUE(byLangue);
    EXPECT_EQ(byLangue->GetCode(), QStringLiteral("ANG"));
    EXPECT_FALSE(Own<TCSection>(TCSection::FindById(9, Year)));
    Own<TCSection> copy(new TCSection(esg.get()));
    // The copy needs a language object of its own, since both sections are destroyed at the end of
    // the test and a shared one would be deleted twice.
    EXPECT_NE(copy->GetLangue(), esg->GetLangue());
    EXPECT_EQ(copy->GetLangue()->GetCode(), QStringLiteral("FR"));

    // A section without its language row is not found; two sections in one language raise.
    Exec(QStringLiteral("INSERT INTO section (id, code, libelle, id_langue) VALUES (3, 'TECH', 'Technique', 1), (4, 'Z', 'Orpheline', 9)"));
    EXPECT_FALSE(Own<TCSection>(TCSection::FindByCode(QStringLiteral("Z"), Year)));
    // The new TECH section shares language 1 with ESG, so asking for the section of that language
    // no longer has a single answer.
    EXPECT_EQ(Raised([&] { delete TCSection::FindByLangue(1, Year); }), QStringLiteral("Impossible de renvoyer un résultat unique."));

    for (int pass = 0; pass < 2; ++pass) {  // a second load still shows one catch-all entry
        TCSection::LoadCombobox(&Combo, Year, true);
        // Sorted by label after the catch-all entry. Orpheline, inserted above, is absent because
        // its language 9 does not exist: the list leaves out the same section that the finder does
        // not find.
        EXPECT_EQ(Texts(Combo), QStringList({QStringLiteral("Toutes les sections"), QStringLiteral("Anglophone"),
                                             QStringLiteral("Enseignement général"), QStringLiteral("Technique")}));
        // Nothing is selected, not even the catch-all entry, so the caller has to choose the
        // initial item.
        EXPECT_EQ(Combo.currentIndex(), -1);
    }
    auto* all = ItemObjectAs<TCSection>(&Combo, 0);
    ASSERT_TRUE(all);
    // The catch-all entry has Id 0, a value FindById refuses, and no language. Code handling a
    // selected section must deal with both before going on.
    EXPECT_EQ(all->GetId(), 0);
    EXPECT_EQ(all->GetCode(), QStringLiteral("Toutes"));
    EXPECT_FALSE(all->GetLangue());
    TCSection::FreeCombobox(&Combo);
    EXPECT_EQ(Combo.count(), 0);

    TCLangue::LoadComboboxLangue(&Combo, Year);
    EXPECT_EQ(Texts(Combo), QStringList({QStringLiteral("English"), QStringLiteral("Français")}));
    EXPECT_EQ(Combo.currentIndex(), -1);
}

TEST_F(EntityTest, ExamFindersAndList)
{
    Own<TCExamen> bepc(TCExamen::FindByNom(QStringLiteral("BEPC"), Year));
    ASSERT_TRUE(bepc);
    EXPECT_EQ(bepc->GetId(), 1);
    // Exam id 0 gives null, whereas the section finder raises for the same value.
    EXPECT_FALSE(Own<TCExamen>(TCExamen::FindByID(0, Year)));
    Own<TCExamen> gce(TCExamen::FindByID(2, Year));
    ASSERT_TRUE(gce);
    EXPECT_EQ(gce->Nom, QStringLiteral("GCE O Level"));
    TCExamen::LoadComboboxExamen(&Combo, Year);
    EXPECT_EQ(Texts(Combo), QStringList({QStringLiteral("BEPC"), QStringLiteral("GCE O Level"), QStringLiteral("Probatoire")}));
    EXPECT_EQ(Combo.currentIndex(), -1);
    EXPECT_EQ(ItemObjectAs<TCExamen>(&Combo, 2)->Id, 3);
}

TEST_F(EntityTest, LevelFinders)
{
    Own<TCNiveau> troisieme(TCNiveau::FindByCode(QStringLiteral("3E"), Year));
    ASSERT_TRUE(troisieme);
    // Section and exam are checked before use because the next lines follow their pointers.
    ASSERT_TRUE(troisieme->GetSection());
    EXPECT_EQ(troisieme->GetSection()->GetLangue()->GetCode(), QStringLiteral("FR"));
    ASSERT_TRUE(troisieme->GetExamen());
    EXPECT_EQ(troisieme->GetExamen()->Nom, QStringLiteral("BEPC"));
    // Empty, 0 and unknown exams give no exam; a quote and a backslash in a code are found.
    for (const char* code : {"6E", "5E", "F'3"}) {
        Own<TCNiveau> n(TCNiveau::FindByCode(QString::fromUtf8(code), Year));
        ASSERT_TRUE(n) << code;
        EXPECT_FALSE(n->GetExamen()) << code;
    }
    // The code is F\4; the C++ literal doubles the backslash.
    Own<TCNiveau> f4(TCNiveau::FindByCode(QStringLiteral("F\\4"), Year));
    ASSERT_TRUE(f4);
    EXPECT_EQ(f4->GetNom(), QStringLiteral("Form 4"));
    // F begins several codes but equals none, so the search must compare the whole code.
    EXPECT_FALSE(Own<TCNiveau>(TCNiveau::FindByCode(QStringLiteral("F"), Year)));

    // Next level: same section, order + 1; none at the top of a section even when another section
    // has a level of the next order.
    Own<TCNiveau> six(TCNiveau::FindByCode(QStringLiteral("6E"), Year));
    Own<TCNiveau> next(TCNiveau::FindNiveauSuperieur(six.get(), Year));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->GetCode(), QStringLiteral("5E"));
    // Troisième is third and last in its section. The other section has a fourth level, Form 4, so
    // a search by order alone would wrongly return it.
    EXPECT_FALSE(Own<TCNiveau>(TCNiveau::FindNiveauSuperieur(troisieme.get(), Year)));
    // A level built from code, name and order has no section, so no next level can be determined.
    // The finder must answer null and not follow the missing pointer.
    TCNiveau bare(QStringLiteral("6E"), QStringLiteral("Sixième"), 1);
    EXPECT_FALSE(Own<TCNiveau>(TCNiveau::FindNiveauSuperieur(&bare, Year)));

    Own<TCNiveau> byChamp(TCNiveau::FindByChamp(QStringLiteral("nom"), QStringLiteral("Form 2"), Year));
    ASSERT_TRUE(byChamp);
    EXPECT_EQ(byChamp->GetCode(), QStringLiteral("F2"));
    // Form 2 has an exam in the full level list below, but this finder does not fill it in, so
    // null here does not mean the level has none.
    EXPECT_FALSE(byChamp->GetExamen());
    // The value is passed as text even for a numeric column. Order 1 exists once in each of the
    // two sections, hence 2.
    EXPECT_EQ(TCNiveau::CountByChamp(QStringLiteral("ordre"), QStringLiteral("1"), Year), 2);
    EXPECT_EQ(TCNiveau::CountByChamp(QStringLiteral("code"), QStringLiteral("F'3"), Year), 1);
    EXPECT_EQ(TCNiveau::CountByChamp(QStringLiteral("code"), QStringLiteral("nothing"), Year), 0);

    struct Case { const char* code; bool required; };
    // 5E requires an exam although FindByCode gave it no exam object above, so this answer cannot
    // be replaced by a null test on GetExamen. An unknown code gives false and no error.
    for (const Case& c : {Case{"5E", true}, Case{"6E", false}, Case{"3E", true}, Case{"F'3", false}, Case{"??", false}})
        EXPECT_EQ(TCNiveau::ExamenRequisPourPrommotion(QString::fromUtf8(c.code), Year), c.required) << c.code;

    // The copy constructor leaves the exam out, though the source has one, and gives the copy a
    // section object of its own.
    TCNiveau copy(troisieme.get());
    EXPECT_FALSE(copy.GetExamen());
    ASSERT_TRUE(copy.GetSection());
    EXPECT_NE(copy.GetSection(), troisieme->GetSection());
}

TEST_F(EntityTest, LevelLists)
{
    // Section -1 means no filter: the seven levels of both sections plus the catch-all entry make
    // eight items.
    TCNiveau::LoadComboboxNiveau(&Combo, Year, -1, true);
    EXPECT_EQ(Combo.itemText(0), QStringLiteral("Tous les niveaux"));
    ASSERT_EQ(Combo.count(), 8);
    EXPECT_EQ(Combo.currentIndex(), 0);
    auto* all = ItemObjectAs<TCNiveau>(&Combo, 0);
    EXPECT_EQ(all->GetCode(), QString());
    EXPECT_FALSE(all->GetSection());
    // Ordered by order alone: the two sections alternate.
    QList<int> orders;
    // Starts at 1 to skip the catch-all entry. Only the order numbers are compared, because the
    // sequence of two levels with the same order is not fixed.
    for (int i = 1; i < Combo.count(); ++i) orders << ItemObjectAs<TCNiveau>(&Combo, i)->GetOrdre();
    EXPECT_EQ(orders, QList<int>({1, 1, 2, 2, 3, 3, 4}));
    for (int i = 1; i < Combo.count(); ++i) {
        auto* n = ItemObjectAs<TCNiveau>(&Combo, i);
        // This loader does fill in the exam for the three levels that have one, unlike FindByChamp
        // above and the loader by section below.
        const bool hasExam = n->GetCode() == QStringLiteral("3E") || n->GetCode() == QStringLiteral("F2") ||
                             n->GetCode() == QStringLiteral("F\\4");
        EXPECT_EQ(n->GetExamen() != nullptr, hasExam) << n->GetCode().toStdString();
    }

    TCNiveau::LoadComboboxNiveau(&Combo, Year, 2, false);
    EXPECT_EQ(Texts(Combo), QStringList({QStringLiteral("Form 1"), QStringLiteral("Form 2"), QStringLiteral("Form 3"),
                                         QStringLiteral("Form 4")}));
    // Passing that 0 on does not list every level; it matches no section and gives an empty list.
    // Only -1 lifts the filter.
    TCNiveau::LoadComboboxNiveau(&Combo, Year, 0, false);  // the id of the section list's catch-all entry
    EXPECT_EQ(Combo.count(), 0);
    EXPECT_EQ(Combo.currentIndex(), -1);

    TCNiveau::LoadComboNiveauBySection(&Combo, Year, 1);
    EXPECT_EQ(Texts(Combo), QStringList({QStringLiteral("Sixième"), QStringLiteral("Cinquième"), QStringLiteral("Troisième")}));
    EXPECT_EQ(Combo.currentIndex(), 0);
    // Troisième has an exam, yet the items of this loader come without it. Code that needs the
    // exam must load the level another way.
    EXPECT_FALSE(ItemObjectAs<TCNiveau>(&Combo, 2)->GetExamen());
    TCNiveau::FreeComboboxNiveau(&Combo);
    EXPECT_EQ(Combo.count(), 0);
}

TEST_F(EntityTest, SeriesAndRooms)
{
    TCSerie::LoadComboboxSerie(&Combo, Year);
    // Without a filter the series come in number order, C being 1, A4 2 and D 3, while the
    // filtered and catch-all lists are sorted by name.
    EXPECT_EQ(Texts(Combo), QStringList({QStringLiteral("C"), QStringLiteral("A4"), QStringLiteral("D")}));
    EXPECT_EQ(Combo.currentIndex(), -1);
    // C++ converts a plain literal to bool more readily than to QString, so without an overload
    // for it this call would be taken as the catch-all flag. The result shows that it is read as a
    // level code.
    TCSerie::LoadComboboxSerie(&Combo, Year, "F2");  // level -> exam 3 -> series C and A4, by name
    EXPECT_EQ(Texts(Combo), QStringList({QStringLiteral("A4"), QStringLiteral("C")}));
    TCSerie::LoadComboboxSerie(&Combo, Year, QStringLiteral("6E"));  // a level without exam
    EXPECT_EQ(Combo.count(), 0);
    TCSerie::LoadComboboxSerie(&Combo, Year, 2);
    EXPECT_EQ(Texts(Combo), QStringList({QStringLiteral("D")}));
    TCSerie::LoadComboboxSerie(&Combo, Year, true);
    EXPECT_EQ(Texts(Combo), QStringList({QStringLiteral("(Aucune)"), QStringLiteral("A4"), QStringLiteral("C"), QStringLiteral("D")}));
    // Num -1 marks the entry for no series; FindNameByNum raises if it is given that number.
    EXPECT_EQ(ItemObjectAs<TCSerie>(&Combo, 0)->Num, -1);
    EXPECT_EQ(Combo.currentIndex(), -1);
    TCSerie::FreeComboboxSerie(&Combo);

    EXPECT_EQ(TCSerie::FindNameByNum(2, Year), QStringLiteral("A4"));
    // Neither 0 nor an unknown number is an error here: both give an empty name.
    EXPECT_EQ(TCSerie::FindNameByNum(0, Year), QString());
    EXPECT_EQ(TCSerie::FindNameByNum(77, Year), QString());
    Own<TCSerie> c(TCSerie::FindObjectByNum(1, Year));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->GetNom(), QStringLiteral("C"));
    // Unlike the search by name, which returns null below, the search for an object by number
    // raises when nothing matches and puts the number in its text.
    EXPECT_EQ(Raised([&] { delete TCSerie::FindObjectByNum(7, Year); }), QStringLiteral("Aucune série trouvée avec l'identifiant 7"));
    Own<TCSerie> d(TCSerie::FindByNom(QStringLiteral("D"), Year));
    ASSERT_TRUE(d);
    EXPECT_EQ(d->GetNum(), 3);
    EXPECT_FALSE(Own<TCSerie>(TCSerie::FindByNom(QStringLiteral("Z"), Year)));

    TCSalle::LoadComboboxSalle(&Combo, Year, true);
    EXPECT_EQ(Texts(Combo), QStringList({QStringLiteral("(Toutes les salles)"), QStringLiteral("Salle A"), QStringLiteral("Salle B")}));
    EXPECT_EQ(Combo.currentIndex(), 0);
    // The catch-all entry carries a place count of 100, so that number alone does not tell it from
    // a real room.
    EXPECT_EQ(ItemObjectAs<TCSalle>(&Combo, 0)->GetNombreDePlace(), 100);
    EXPECT_EQ(ItemObjectAs<TCSalle>(&Combo, 2)->GetNombreDePlace(), 40);
    // With no rooms left the catch-all entry is still added and selected, so the list is not
    // empty.
    Exec(QStringLiteral("DELETE FROM salle"));
    TCSalle::LoadComboboxSalle(&Combo, Year, true);
    EXPECT_EQ(Texts(Combo), QStringList({QStringLiteral("(Toutes les salles)")}));
    EXPECT_EQ(Combo.currentIndex(), 0);
}

// One connection reads any year: the finders name the year's database.
TEST_F(EntityTest, FindersReadTheYearTheyAreGiven)
{
    const QString other = AddYear(1);
    // The row goes into the other year's database by its qualified name, so the fixture's
    // connection need not switch databases.
    Exec(QStringLiteral("INSERT INTO %1.section (code, libelle, id_langue) VALUES ('NOUV', 'Nouvelle', 1)")
             .arg(QuoteIdentifier(YearDatabaseName(other))));
    // The same code gives null in one year and a section in the other. Swapping in a finder that
    // read the connection's current database would make one of the two checks fail.
    EXPECT_FALSE(Own<TCSection>(TCSection::FindByCode(QStringLiteral("NOUV"), Year)));
    Own<TCSection> s(TCSection::FindByCode(QStringLiteral("NOUV"), other));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->GetLibelle(), QStringLiteral("Nouvelle"));
    // Nothing of a call stays in the data module.
    EXPECT_FALSE(FindComponent(TQDataModule, QStringLiteral("ProviderDonnee")));
}
