// The class entity: the six class lists, the finder by code, the level code, head counts and the
// lists of quoted codes.

#include "EntityFixture.h"
#include "UniteCClasse.h"

#include <QSet>
#include <memory>

// Takes over the objects that the finders and the copy constructor return as raw pointers, so that
// each is deleted at the end of its scope even when an ASSERT leaves the test early.
template <class T> using Own = std::unique_ptr<T>;

TEST_F(EntityTest, ClassListsByLevelAndSection)
{
    // Blank level: every class with its level and language, by level order; the catch-all first and selected.
    TCClasse::LoadComboboxClasse(&Combo, Year, QStringLiteral(" "), true);
    // Fixture rows X (level ZZ) and Y (language 9) stay out, since their level or language matches
    // no row: five of the seven classes remain, plus the catch-all. The ASSERT stops here on
    // another count because the lines below read items by index.
    ASSERT_EQ(Combo.count(), 6);
    EXPECT_EQ(Combo.itemText(0), QStringLiteral("Toutes les classes"));
    EXPECT_EQ(Combo.currentIndex(), 0);
    auto* all = ItemObjectAs<TCClasse>(&Combo, 0);
    EXPECT_EQ(all->GetCode(), QStringLiteral("Toutes les classes"));
    // The catch-all carries -1 for both numbers and no linked object, so code that reads a
    // selected item must check the pointers before it follows them.
    EXPECT_EQ(all->GetEffectif(), -1);
    EXPECT_EQ(all->GetMinCoefficient(), -1);
    EXPECT_FALSE(all->GetCNiveau() || all->GetLangue() || all->GetSerie() || all->GetSalle());
    // Compared as a set: three classes share level order 1, and this test does not fix their order
    // among themselves.
    QSet<QString> texts = TextSet(Combo);
    texts.remove(QStringLiteral("Toutes les classes"));
    EXPECT_EQ(texts, QSet<QString>({QStringLiteral("Sixième A"), QStringLiteral("Sixième B"), QStringLiteral("Form 1 A"),
                                    QStringLiteral("Cinquième A"), QStringLiteral("Form 4 bis")}));
    QList<int> orders;
    // Starts at 1 because item 0, the catch-all, has no level to follow.
    for (int i = 1; i < Combo.count(); ++i) orders << ItemObjectAs<TCClasse>(&Combo, i)->GetCNiveau()->GetOrdre();
    EXPECT_EQ(orders, QList<int>({1, 1, 1, 2, 4}));

    TCClasse::LoadComboboxClasse(&Combo, Year, QStringLiteral("6E"), false);
    EXPECT_EQ(Texts(Combo), QStringList({QStringLiteral("Sixième A"), QStringLiteral("Sixième B")}) );
    // Picks the two objects by code rather than by position, so that the checks below still look
    // at the right class if the order of the list changes.
    auto* a = ItemObjectAs<TCClasse>(&Combo, 0)->GetCode() == QStringLiteral("6A") ? ItemObjectAs<TCClasse>(&Combo, 0)
                                                                                     : ItemObjectAs<TCClasse>(&Combo, 1);
    auto* b = a == ItemObjectAs<TCClasse>(&Combo, 0) ? ItemObjectAs<TCClasse>(&Combo, 1) : ItemObjectAs<TCClasse>(&Combo, 0);
    EXPECT_EQ(a->GetId(), 0);
    EXPECT_EQ(a->GetMinCoefficient(), 8.5);
    // 30 is the head count stored in the class's row, not a count of students: the fixture gives
    // 6A only three, one of them excluded.
    EXPECT_EQ(a->GetEffectif(), 30);
    EXPECT_EQ(a->GetLangue()->GetCode(), QStringLiteral("FR"));
    ASSERT_TRUE(a->GetSalle());
    // The 40 places are those of room 1, named in the class's own row; the lessons of 6A are in
    // room 2, which plays no part here.
    EXPECT_EQ(a->GetSalle()->GetNombreDePlace(), 40);
    EXPECT_FALSE(a->GetSerie());
    // The row of 6A names P1 as head teacher, yet this list leaves the object unset.
    EXPECT_FALSE(a->GetTitulaire());
    EXPECT_FALSE(b->GetSalle());  // room and series that match no row
    EXPECT_FALSE(b->GetSerie());

    // A level with no class: empty list, nothing selected.
    TCClasse::LoadComboboxClasse(&Combo, Year, QStringLiteral("F2"), false);
    EXPECT_EQ(Combo.count(), 0);
    EXPECT_EQ(Combo.currentIndex(), -1);
    // Quote and backslash in a level code.
    TCClasse::LoadComboboxClasse(&Combo, Year, QStringLiteral("F\\4"), false);
    EXPECT_EQ(Texts(Combo), QStringList({QStringLiteral("Form 4 bis")}));

    // This overload also narrows by section, and an empty level leaves that filter alone. Both
    // filters must hold: 5E belongs to section 1, so asking for it with section 2 gives nothing,
    // while -1 lifts the section filter.
    TCClasse::LoadComboboxClasse(&Combo, Year, QString(), 2, false);
    EXPECT_EQ(Texts(Combo), QStringList({QStringLiteral("Form 1 A"), QStringLiteral("Form 4 bis")}));
    TCClasse::LoadComboboxClasse(&Combo, Year, QStringLiteral("5E"), 1, false);
    EXPECT_EQ(Texts(Combo), QStringList({QStringLiteral("Cinquième A")}));
    TCClasse::LoadComboboxClasse(&Combo, Year, QStringLiteral("5E"), 2, false);
    EXPECT_EQ(Combo.count(), 0);
    TCClasse::LoadComboboxClasse(&Combo, Year, QStringLiteral("5E"), -1, false);
    EXPECT_EQ(Combo.count(), 1);

    // These items show the code in brackets before the name. An empty list of orders accepts every
    // order; "(2,4)" keeps 5'A (order 2) and F\4 (order 4) and drops the classes of order 1.
    TCClasse::LoadComboboxClasseByListeOrdreNiveauIdSection(&Combo, Year, QString(), 2, false);
    EXPECT_EQ(Texts(Combo), QStringList({QStringLiteral("[F1A] - Form 1 A"), QStringLiteral("[F\\4] - Form 4 bis")}));
    TCClasse::LoadComboboxClasseByListeOrdreNiveauIdSection(&Combo, Year, QStringLiteral("(2,4)"), -1, true);
    EXPECT_EQ(Texts(Combo), QStringList({QStringLiteral("Toutes les classes"), QStringLiteral("[5'A] - Cinquième A"),
                                         QStringLiteral("[F\\4] - Form 4 bis")}));
    // The orders arrive as text in parentheses. Anything after the closing one makes the list
    // malformed, and the call raises with the text it was given instead of loading.
    EXPECT_EQ(Raised([&] { TCClasse::LoadComboboxClasseByListeOrdreNiveauIdSection(&Combo, Year, QStringLiteral("(1) OR 1=1"), -1, false); }),
              QStringLiteral("Liste des ordres de niveaux invalide : (1) OR 1=1"));
    // Freeing also empties the list, so TearDown then finds no item left to free.
    TCClasse::FreeComboboxClasse(&Combo);
    EXPECT_EQ(Combo.count(), 0);
}

TEST_F(EntityTest, ClassListsByTeacherHeadTeacherAndRoom)
{
    TCClasse::LoadComboboxClasseByEnseignant(&Combo, Year, QString(), QStringLiteral("P1"), false);
    // P1 has four subject rows over three classes. The subjects decide, not the head teacher: 6B
    // is listed although its head teacher is P2.
    EXPECT_EQ(Combo.count(), 3);  // 6A once although P1 teaches two of its subjects
    EXPECT_EQ(TextSet(Combo),
              QSet<QString>({QStringLiteral("Sixième A"), QStringLiteral("Sixième B"), QStringLiteral("Form 1 A")}));
    TCClasse::LoadComboboxClasseByEnseignant(&Combo, Year, QStringLiteral("F1"), QStringLiteral("P1"), false);
    EXPECT_EQ(Texts(Combo), QStringList({QStringLiteral("Form 1 A")}));
    // Without a teacher no class matches, and only the catch-all is left.
    TCClasse::LoadComboboxClasseByEnseignant(&Combo, Year, QString(), QString(), true);
    EXPECT_EQ(Texts(Combo), QStringList({QStringLiteral("Toutes les classes")}));

    TCClasse::LoadComboboxClasseByProfTitutalire(&Combo, Year, QStringLiteral("6E"), QStringLiteral("P1"), false);
    EXPECT_EQ(Texts(Combo), QStringList({QStringLiteral("Sixième A")}));
    // P1 is head teacher of 6A and F1A; the level 6E above had kept only the first.
    TCClasse::LoadComboboxClasseByProfTitutalire(&Combo, Year, QString(), QStringLiteral("P1"), false);
    EXPECT_EQ(Combo.count(), 2);

    // The room is that of the lessons, not the one in the class's row: 6A has room 1 of its own
    // but is found under room 2, and once although two lesson rows say so.
    TCClasse::LoadComboboxClasseByIdSalle(&Combo, Year, QString(), 2, false);
    EXPECT_EQ(Texts(Combo), QStringList({QStringLiteral("Sixième A"), QStringLiteral("Form 1 A")}));  // order, then code
    // For the same reason room 1 gives 6B, whose own room number, 77, matches no row.
    TCClasse::LoadComboboxClasseByIdSalle(&Combo, Year, QStringLiteral("6E"), 1, false);
    EXPECT_EQ(Texts(Combo), QStringList({QStringLiteral("Sixième B")}));

    // The arguments are checked first: a null list and a year made only of blanks each raise their
    // own message.
    EXPECT_EQ(Raised([&] { TCClasse::LoadComboboxClasse(nullptr, Year, QString(), true); }),
              QStringLiteral("Impossible de charger un composant null."));
    EXPECT_EQ(Raised([&] { TCClasse::LoadComboboxClasseByIdSalle(&Combo, QStringLiteral("  "), QString(), 1, true); }),
              QStringLiteral("Vous devez passer l'année scolaire."));
}

TEST_F(EntityTest, ClassByCodeAndCounts)
{
    // Found without a year here and with one below; both calls must reach the fixture's rows.
    Own<TCClasse> f1a(TCClasse::FindByCode(QStringLiteral("F1A")));
    ASSERT_TRUE(f1a);
    EXPECT_EQ(f1a->GetLibelle(), QStringLiteral("Form 1 A"));
    EXPECT_EQ(f1a->GetLangue()->GetCode(), QStringLiteral("EN"));
    EXPECT_EQ(f1a->GetCNiveau()->GetCode(), QStringLiteral("F1"));
    ASSERT_TRUE(f1a->GetSerie());
    EXPECT_EQ(f1a->GetSerie()->GetNom(), QStringLiteral("A4"));
    ASSERT_TRUE(f1a->GetSalle());
    EXPECT_EQ(f1a->GetSalle()->GetNom(), QStringLiteral("Salle A"));
    Own<TCClasse> quoted(TCClasse::FindByCode(QStringLiteral("5'A"), Year));
    ASSERT_TRUE(quoted);
    EXPECT_EQ(quoted->GetCNiveau()->GetNom(), QStringLiteral("Cinquième"));
    // A class whose level is missing is reported as not found, just like a code nobody has. Own
    // would free an object returned by mistake.
    EXPECT_FALSE(Own<TCClasse>(TCClasse::FindByCode(QStringLiteral("X"))));  // level matches no row
    EXPECT_FALSE(Own<TCClasse>(TCClasse::FindByCode(QStringLiteral("nothing"))));

    // The copy has a language object of its own, so the two classes can be deleted separately; its
    // room and series keep their numbers.
    Own<TCClasse> copy(new TCClasse(f1a.get()));
    EXPECT_NE(copy->GetLangue(), f1a->GetLangue());
    EXPECT_EQ(copy->GetSalle()->GetId(), 2);
    EXPECT_EQ(copy->GetSerie()->GetNum(), 2);

    // Class and level share the code F\4 in the fixture, so only the 6B check proves that the
    // level's code is returned. An unknown class gives an empty text, not an exception.
    EXPECT_EQ(TCClasse::FindCodeNiveau(QStringLiteral("F\\4")), QStringLiteral("F\\4"));
    EXPECT_EQ(TCClasse::FindCodeNiveau(QStringLiteral("6B"), Year), QStringLiteral("6E"));
    EXPECT_EQ(TCClasse::FindCodeNiveau(QStringLiteral("none")), QString());

    // Counted from the student rows, not read from the stored 30: E1 and E2 count, E3 is excluded.
    // With true, only E1 remains, the one of the two whose en_regle is '1'.
    EXPECT_EQ(TCClasse::GetEffectifByClasse(QStringLiteral("6A"), false), 2);  // the excluded student is never counted
    EXPECT_EQ(TCClasse::GetEffectifByClasse(QStringLiteral("6A"), true), 1);
    EXPECT_EQ(TCClasse::GetEffectifByClasse(QStringLiteral("none"), false), 0);
    // A year that cannot be queried raises instead of returning 0, which would look like an empty
    // class. Only the start of the message is compared.
    EXPECT_TRUE(Raised([&] { TCClasse::GetEffectifByClasse(QStringLiteral("6A"), false, QStringLiteral("1900/1901")); })
                    .startsWith(QStringLiteral("Une erreur est survenue : \r\n")));

    // Splits a list into a set, as the order of codes is not checked. This works because no
    // fixture code holds a comma. An empty list would still give one empty part, hence the direct
    // comparison with QString() below.
    auto codes = [](const QString& list) {
        const QStringList parts = list.split(QLatin1Char(','));
        return QSet<QString>(parts.begin(), parts.end());
    };
    // Unlike the lists for a combo box, this one keeps Y, whose language matches no row.
    EXPECT_EQ(codes(TCClasse::GetListeClasseCodeByNiveauCode(Year, QStringLiteral("6E"))),
              QSet<QString>({QStringLiteral("'6A'"), QStringLiteral("'6B'"), QStringLiteral("'Y'")}));
    // Each code is a literal the server reads back as the code itself.
    const QString fives = TCClasse::GetListeClasseCodeByNiveauCode(Year, QStringLiteral("5E"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT code FROM classe WHERE code IN (%1)").arg(fives)).toString(), QStringLiteral("5'A"));
    // With no class the text is empty, and IN () is not valid SQL: a caller must test for it
    // before building a query.
    EXPECT_EQ(TCClasse::GetListeClasseCodeByNiveauCode(Year, QStringLiteral("ZZZ")), QString());
    // An empty level takes all seven classes, even X, whose level matches no row.
    EXPECT_EQ(codes(TCClasse::GetListeClasseCodeByNiveauCode(Year, QString())).size(), 7);
    const QString english = TCClasse::GetListeClasseCodeBySectionID(Year, 2);
    EXPECT_EQ(codes(english).size(), 2);
    // GROUP_CONCAT brings both codes back in the single value that Scalar reads; their order is
    // not fixed, hence the sets.
    const QStringList found = Scalar(QStringLiteral("SELECT GROUP_CONCAT(code) FROM classe WHERE code IN (%1)").arg(english))
                                  .toString()
                                  .split(QLatin1Char(','));
    EXPECT_EQ(QSet<QString>(found.begin(), found.end()), QSet<QString>({QStringLiteral("F1A"), QStringLiteral("F\\4")}));
    EXPECT_EQ(codes(TCClasse::GetListeClasseCodeBySectionID(Year, -1)).size(), 6);  // 'X' has no level row
}
