// The sample collection: eight families of well-known cocktails, with their
// recipes written as formatted rich text and, for most, a drawn picture.
#include "SampleCollection.h"

#include "SamplePicture.h"
#include "SampleRtf.h"

namespace mkdb {

namespace {

using namespace garnish;

// Family names in display order. A name's position is the index that Recipe::family refers to, and
// also the position of its SampleFamily in the list sampleCollection returns. Inserting or
// reordering a name therefore renumbers every recipe that points past it. The names are UTF-8 and
// are converted with QString::fromUtf8.
const char* const kFamilies[] = {
    "Cocktails au rhum",      "Cocktails à la vodka", "Cocktails au gin",
    "Cocktails à la tequila", "Cocktails au whisky",  "Cocktails au champagne",
    "Apéritifs et digestifs", "Sans alcool",
};

// One row of kRecipes, kept as plain pointers and numbers so that the whole table is a constant
// array. sampleCollection turns each row into a SampleCocktail: it converts every string from
// UTF-8, decodes the creation day, derives the change day, builds the two rich-text documents and,
// when pictured is set, draws and encodes a picture.
struct Recipe {
    // sampleCollection uses it to index its family list without a range check, so it must lie
    // between 0 and 7, one of the eight entries of kFamilies. Rows of one family need not be
    // adjacent, but they keep their table order inside it.
    int family; // index in kFamilies
    // Copied as the cocktail's name. Because recipes are appended in table order, the table also
    // fixes the order of cocktails within each family.
    const char* name;
    // Copied unchanged as free text, such as "Pour 1 verre" or "Pour 6 personnes". Nothing here
    // parses a number from it.
    const char* persons;
    // An empty string becomes an empty QString in SampleCocktail::garnish. Neither rich-text
    // document reads this field, so a garnish never appears in the ingredients text.
    const char* garnish;  // "" for none
    // Copied as text, so a count with a unit or a qualifier such as "par verre" stays as written.
    // An empty string becomes an empty QString.
    const char* calories; // "" for none
    // Copied unchanged into SampleCocktail::quality. No range check is made here, so a value
    // outside the commented range would pass through.
    int quality;          // 1 "Non noté" .. 6 "Excellent"
    // Copied unchanged into SampleCocktail::difficulty, with no range check here.
    int difficulty;       // 1 "Très facile" .. 5 "Pour barman confirmé"
    // dayOf splits it by integer division into year, month and day, so it needs exactly two digits
    // each for month and day after a four-digit year.
    int created;          // yyyymmdd
    // Added to the creation day with QDate::addDays to give the change day. Zero makes both days
    // equal, and 31 moves the change day a month-length past creation.
    int daysToChange;     // last change, in days after the creation
    // Lines separated by '|'; *stars* put words in bold, _underscores_ in italics.
    const char* ingredients;
    // Split on '|' by linesOf and numbered from 1 in preparationRtf. Each step goes through
    // addMarked, so its stars and underscores must pair up.
    const char* steps;
    // Unlike the other texts, it is neither split on '|' nor passed through addMarked. A star,
    // underscore or bar in it would show literally. It starts in lower case because it follows the
    // "Astuce : " label in the same paragraph.
    const char* tip; // "" for none
    // When false, no picture is drawn and pictureJpeg keeps its default. The seed counter still
    // advances for this row, so the seeds of later rows do not depend on which rows are pictured.
    bool pictured;
    // Its glass picks the serving phrase for every recipe, pictured or not. The other members
    // reach drawCocktail only when pictured is true. That is why unpictured rows such as Black
    // russian set only .glass, which still yields "Servir dans un verre tumbler."
    CocktailLook look;
};

// clang-format off
const Recipe kRecipes[] = {
    // Cocktails au rhum
    {0, "Mojito", "Pour 1 verre", "Feuilles de menthe et quartier de citron vert",
     "Environ 160 kcal", 6, 2, 20030614, 0,
     "*4 cl* de rhum blanc cubain|*½* citron vert coupé en quartiers|*2* cuillères à café de sucre "
     "de canne|*8* feuilles de menthe fraîche|Eau gazeuse|Glace pilée",
     "Dans un verre highball, déposer les feuilles de menthe, le sucre et les quartiers de citron "
     "vert.|*Piler* doucement, pour extraire le jus du citron et le parfum de la menthe sans la "
     "déchiqueter.|Remplir le verre de glace pilée et verser le rhum.|Compléter d'eau gazeuse, "
     "mélanger de bas en haut avec une cuillère à long manche et décorer d'une tige de menthe.",
     "frapper la tige de menthe dans le creux de la main avant de la poser sur le verre : elle "
     "libère tout son parfum.",
     true, {.glass = Glass::Highball, .top = 0xeef5d6, .bottom = 0xc8de98, .level = 0.86,
            .ice = Ice::Crushed, .bubbles = true, .garnish = Mint | LimeWheel | Straw,
            .backdrop = 0xe2efe3}},
    {0, "Daïquiri", "Pour 1 verre", "Rondelle de citron vert", "Environ 190 kcal", 5, 2,
     20030614, 31,
     "*6 cl* de rhum blanc|*2 cl* de jus de citron vert fraîchement pressé|*1,5 cl* de sirop de "
     "sucre de canne|Glaçons",
     "Rafraîchir un verre à cocktail avec quelques glaçons.|Verser le rhum, le jus de citron vert "
     "et le sirop dans un shaker rempli de glaçons.|*Frapper* énergiquement une dizaine de "
     "secondes.|Vider le verre de ses glaçons et y filtrer le cocktail.",
     "le daïquiri doit son nom à une plage proche de Santiago de Cuba.",
     true, {.glass = Glass::Cocktail, .top = 0xf3f5dc, .bottom = 0xe0e7b4, .level = 0.8,
            .garnish = LimeWheel, .backdrop = 0xf4ecdd}},
    {0, "Piña colada", "Pour 1 verre", "Morceau d'ananas et cerise confite", "Environ 300 kcal",
     5, 2, 20040207, 12,
     "*4 cl* de rhum blanc|*2 cl* de rhum ambré|*12 cl* de jus d'ananas|*4 cl* de crème de "
     "coco|Une poignée de glace pilée",
     "Verser tous les ingrédients dans un blender avec la glace pilée.|Mixer jusqu'à obtenir une "
     "texture lisse et onctueuse.|Verser dans un grand verre _hurricane_.|Décorer d'un morceau "
     "d'ananas et d'une cerise confite ; servir avec une paille.",
     "spécialité de Porto Rico, où elle est la boisson nationale depuis 1978.",
     true, {.glass = Glass::Hurricane, .top = 0xfffaea, .bottom = 0xf3e2b0, .level = 0.9,
            .garnish = Pineapple | Cherry | Straw, .backdrop = 0xfbe5c6}},
    {0, "Cuba libre", "Pour 1 verre", "Quartier de citron vert", "Environ 180 kcal", 4, 1,
     20030621, 0,
     "*5 cl* de rhum ambré|*12 cl* de cola bien frais|*½* citron vert|Glaçons",
     "Remplir un verre highball de glaçons.|Presser le demi citron vert au-dessus du verre et y "
     "laisser tomber l'écorce.|Verser le rhum, puis compléter de cola.|Remuer délicatement pour "
     "garder les bulles.",
     "",
     true, {.glass = Glass::Highball, .top = 0x7a4322, .bottom = 0x3b1a0a, .ice = Ice::Cubes,
            .bubbles = true, .garnish = LimeWheel | Straw, .backdrop = 0xf0e0cf}},
    {0, "Planteur", "Pour 6 personnes", "Rondelles d'orange et bâton de cannelle",
     "Environ 220 kcal par verre", 5, 2, 20040703, 45,
     "*30 cl* de rhum ambré|*30 cl* de jus d'orange|*30 cl* de jus d'ananas|*20 cl* de jus de "
     "goyave|*5 cl* de sirop de sucre de canne|1 gousse de vanille, 1 bâton de cannelle|Noix de "
     "muscade râpée|Glaçons",
     "Dans une grande carafe, mélanger le rhum, les jus de fruits et le sirop de canne.|Ajouter la "
     "gousse de vanille fendue, le bâton de cannelle et une pincée de muscade râpée.|Laisser "
     "macérer au moins *2 heures* au réfrigérateur.|Servir bien frais dans des verres remplis de "
     "glaçons, avec une rondelle d'orange.",
     "il est meilleur encore préparé la veille : les épices ont le temps de parfumer le rhum.",
     true, {.glass = Glass::Highball, .top = 0xffb44a, .bottom = 0xe0702a, .ice = Ice::Cubes,
            .garnish = OrangeWheel | Umbrella, .backdrop = 0xfae1c2}},
    {0, "Ti-punch", "Pour 1 verre", "Zeste de citron vert", "", 4, 1, 20050122, 0,
     "*5 cl* de rhum agricole blanc (50°)|*1* cuillère à café de sirop de canne|*1* petit zeste de "
     "citron vert, avec un peu de pulpe",
     "Presser le zeste de citron vert au-dessus d'un petit verre épais, puis l'y déposer.|Ajouter "
     "le sirop de canne.|Verser le rhum et mélanger avec un bâton lélé ou une petite "
     "cuillère.|Servir _sans glace_, à température ambiante.",
     "aux Antilles, on dit que « chacun prépare sa propre mort » : chacun dose son ti-punch à son "
     "goût.",
     true, {.glass = Glass::Tumbler, .top = 0xf6eecf, .bottom = 0xe6d49c, .level = 0.32,
            .garnish = LimeWheel, .backdrop = 0xe6efe0}},
    {0, "Mai tai", "Pour 1 verre", "Menthe et quartier de citron vert", "", 5, 3, 20050813, 20,
     "*3 cl* de rhum ambré de Jamaïque|*3 cl* de rhum agricole de Martinique|*1,5 cl* de curaçao "
     "orange|*1,5 cl* de sirop d'orgeat|*3 cl* de jus de citron vert|*0,75 cl* de sirop de "
     "sucre|Glace pilée",
     "Verser tous les ingrédients dans un shaker rempli de glaçons.|Frapper vivement.|Verser dans "
     "un verre tumbler rempli de glace pilée.|Décorer d'une branche de menthe et d'un quartier de "
     "citron vert.",
     "créé en 1944 par Victor « Trader Vic » Bergeron, à Oakland.",
     true, {.glass = Glass::Tumbler, .top = 0xeea24a, .bottom = 0xb85a1e, .ice = Ice::Crushed,
            .garnish = Mint | LimeWheel | Umbrella, .backdrop = 0xf5dfc6}},
    {0, "Caïpirinha", "Pour 1 verre", "Quartiers de citron vert", "Environ 200 kcal", 6, 2,
     20030906, 3,
     "*5 cl* de cachaça|*1* citron vert|*2* cuillères à café de sucre de canne en poudre|Glace "
     "pilée",
     "Couper le citron vert en huit quartiers et les placer dans un verre tumbler.|Ajouter le sucre "
     "et *piler* fermement pour extraire le jus.|Remplir le verre de glace pilée, verser la cachaça "
     "et mélanger.|Servir avec deux petites pailles.",
     "la cachaça est l'eau-de-vie de jus de canne à sucre du Brésil.",
     true, {.glass = Glass::Tumbler, .top = 0xf0f5da, .bottom = 0xcfe08f, .ice = Ice::Crushed,
            .garnish = LimeWheel | Straw, .backdrop = 0xe4f0d9}},

    // Cocktails à la vodka
    {1, "Cosmopolitan", "Pour 1 verre", "Zeste d'orange", "Environ 150 kcal", 5, 3, 20041120, 2,
     "*4 cl* de vodka citron|*1,5 cl* de Cointreau|*1,5 cl* de jus de citron vert|*3 cl* de jus de "
     "canneberge (_cranberry_)",
     "Verser tous les ingrédients dans un shaker rempli de glaçons.|Frapper puis filtrer dans un "
     "verre à cocktail bien froid.|Presser un zeste d'orange au-dessus du verre pour en parfumer la "
     "surface, puis le poser sur le bord.",
     "pour impressionner vos invités, flambez le zeste au-dessus du verre.",
     true, {.glass = Glass::Cocktail, .top = 0xf06a82, .bottom = 0xc42a4c, .level = 0.82,
            .garnish = OrangeTwist, .backdrop = 0xf6e0e5}},
    {1, "Bloody Mary", "Pour 1 verre", "Branche de céleri et quartier de citron",
     "Environ 120 kcal", 4, 2, 20031011, 60,
     "*4,5 cl* de vodka|*9 cl* de jus de tomate|*1,5 cl* de jus de citron|2 ou 3 traits de sauce "
     "Worcestershire|Tabasco, sel de céleri, poivre du moulin",
     "Verser la vodka, les jus et les condiments dans un verre à mélange rempli de "
     "glaçons.|*Remuer* doucement : le jus de tomate ne se secoue pas.|Verser dans un verre "
     "highball sur des glaçons.|Décorer d'une branche de céleri et d'un quartier de citron.",
     "épicez selon le goût de chacun ; certains ajoutent un peu de raifort.",
     true, {.glass = Glass::Highball, .top = 0xd8432c, .bottom = 0xa01c10, .level = 0.82,
            .ice = Ice::Cubes, .garnish = Celery | LemonWheel, .backdrop = 0xf3e2da}},
    {1, "Moscow mule", "Pour 1 verre", "Quartier de citron vert et menthe", "Environ 160 kcal", 5,
     1, 20050319, 0,
     "*4,5 cl* de vodka|*12 cl* de ginger beer|*1 cl* de jus de citron vert|Glaçons",
     "Remplir de glaçons une tasse en cuivre.|Verser la vodka et le jus de citron "
     "vert.|Compléter de ginger beer et remuer.|Décorer d'un quartier de citron vert.",
     "la tasse en cuivre garde la boisson très froide.",
     true, {.glass = Glass::CopperMug, .top = 0xf2e6b6, .bottom = 0xe2cf8a, .level = 0.95,
            .ice = Ice::Cubes, .garnish = LimeWheel | Mint, .backdrop = 0xe0e9e6}},
    {1, "Sex on the beach", "Pour 1 verre", "Rondelle d'orange", "Environ 210 kcal", 4, 1,
     20040529, 7,
     "*4 cl* de vodka|*2 cl* de liqueur de pêche|*4 cl* de jus d'orange|*4 cl* de jus de "
     "canneberge",
     "Verser tous les ingrédients dans un shaker rempli de glaçons.|Frapper quelques "
     "secondes.|Verser dans un verre highball rempli de glaçons.|Décorer d'une rondelle d'orange.",
     "",
     true, {.glass = Glass::Highball, .top = 0xf7a64f, .bottom = 0xcf3448, .ice = Ice::Cubes,
            .garnish = OrangeWheel | Straw | Umbrella, .backdrop = 0xfbe4d3}},
    {1, "White russian", "Pour 1 verre", "", "Environ 250 kcal", 4, 1, 20060114, 0,
     "*5 cl* de vodka|*2 cl* de liqueur de café|*3 cl* de crème fraîche liquide|Glaçons",
     "Remplir un verre tumbler de glaçons.|Verser la vodka puis la liqueur de café.|Faire couler "
     "doucement la crème sur le dos d'une cuillère pour qu'elle flotte.|Servir tel quel : chacun "
     "mélange à sa guise.",
     "",
     true, {.glass = Glass::Tumbler, .top = 0x6b4128, .bottom = 0x3e2414, .level = 0.8,
            .ice = Ice::Cubes, .foam = 22, .foamColour = 0xf7efe2, .backdrop = 0xece1d6}},
    {1, "Black russian", "Pour 1 verre", "", "", 3, 1, 20060114, 9,
     "*5 cl* de vodka|*2 cl* de liqueur de café|Glaçons",
     "Remplir un verre tumbler de glaçons.|Verser la vodka et la liqueur de café.|Remuer quelques "
     "secondes.",
     "ajoutez de la crème, et c'est un White russian.",
     false, {.glass = Glass::Tumbler}},
    {1, "Tournevis", "Pour 1 verre", "Rondelle d'orange", "Environ 170 kcal", 3, 1, 20030705, 0,
     "*5 cl* de vodka|*10 cl* de jus d'orange pressé|Glaçons",
     "Remplir un verre highball de glaçons.|Verser la vodka, puis compléter de jus "
     "d'orange.|Remuer et décorer d'une rondelle d'orange.",
     "son nom viendrait des ouvriers des puits de pétrole, qui le remuaient avec un tournevis.",
     true, {.glass = Glass::Highball, .top = 0xffbf45, .bottom = 0xf39a24, .ice = Ice::Cubes,
            .garnish = OrangeWheel, .backdrop = 0xfbe9cd}},
    {1, "Blue lagoon", "Pour 1 verre", "Rondelle de citron et cerise", "", 3, 1, 20040821, 0,
     "*4 cl* de vodka|*2 cl* de curaçao bleu|*12 cl* de limonade|Glaçons",
     "Remplir un verre highball de glaçons.|Verser la vodka et le curaçao bleu.|Compléter de "
     "limonade et remuer doucement.|Décorer d'une rondelle de citron et d'une cerise.",
     "",
     true, {.glass = Glass::Highball, .top = 0x4cc3ee, .bottom = 0x1f6fc4, .ice = Ice::Cubes,
            .bubbles = true, .garnish = LemonWheel | Cherry | Straw, .backdrop = 0xe1ecf4}},

    // Cocktails au gin
    {2, "Tom Collins", "Pour 1 verre", "Rondelle de citron et cerise", "Environ 150 kcal", 4, 2,
     20030802, 90,
     "*4,5 cl* de gin|*3 cl* de jus de citron frais|*1,5 cl* de sirop de sucre|*6 cl* d'eau "
     "gazeuse|Glaçons",
     "Remplir un verre highball de glaçons.|Verser le gin, le jus de citron et le sirop de sucre, "
     "puis remuer.|Compléter d'eau gazeuse.|Décorer d'une rondelle de citron et d'une cerise.",
     "avec du bourbon à la place du gin, il devient un John Collins.",
     true, {.glass = Glass::Highball, .top = 0xf8f6e2, .bottom = 0xeae4b8, .ice = Ice::Cubes,
            .bubbles = true, .garnish = LemonWheel | Cherry | Straw, .backdrop = 0xe3eaf2}},
    {2, "Gin tonic", "Pour 1 verre", "Rondelle de citron vert", "Environ 170 kcal", 5, 1,
     20030517, 0,
     "*5 cl* de gin|*15 cl* de tonic bien frais|*1* rondelle de citron vert|Glaçons",
     "Remplir un grand verre à vin de glaçons et les remuer pour refroidir le verre.|Vider l'eau "
     "de fonte, puis verser le gin.|Compléter de tonic en le faisant couler le long d'une cuillère, "
     "pour garder les bulles.|Ajouter la rondelle de citron vert.",
     "",
     true, {.glass = Glass::Wine, .top = 0xf2f8f0, .bottom = 0xdcebdc, .level = 0.8,
            .ice = Ice::Cubes, .bubbles = true, .garnish = LimeWheel, .backdrop = 0xdfeaf0}},
    {2, "Negroni", "Pour 1 verre", "Demi-rondelle d'orange", "Environ 200 kcal", 6, 1, 20040410,
     14,
     "*3 cl* de gin|*3 cl* de Campari|*3 cl* de vermouth rouge|Glaçons",
     "Remplir un verre tumbler de glaçons.|Verser le gin, le Campari et le vermouth.|Remuer une "
     "quinzaine de secondes.|Décorer d'une demi-rondelle d'orange.",
     "né à Florence vers 1919, quand le comte Camillo Negroni demanda du gin à la place de l'eau "
     "gazeuse de son Américano.",
     true, {.glass = Glass::Tumbler, .top = 0xc42a30, .bottom = 0x8a1018, .level = 0.7,
            .ice = Ice::Cubes, .garnish = OrangeWheel, .backdrop = 0xf1e3dc}},
    {2, "Dry martini", "Pour 1 verre", "Olive verte ou zeste de citron", "Environ 180 kcal", 5, 3,
     20050212, 0,
     "*6 cl* de gin|*1 cl* de vermouth blanc sec|*1* olive verte",
     "Verser le gin et le vermouth dans un verre à mélange rempli de glaçons.|*Remuer* une "
     "vingtaine de secondes avec une cuillère à mélange.|Filtrer dans un verre à cocktail bien "
     "glacé.|Garnir d'une olive verte piquée ou d'un zeste de citron.",
     "plus on réduit la part de vermouth, plus il est « dry ».",
     true, {.glass = Glass::Cocktail, .top = 0xf4f6ea, .bottom = 0xe6ead2, .level = 0.82,
            .garnish = Olive, .backdrop = 0xe2e5ea}},
    {2, "Gin fizz", "Pour 1 verre", "Rondelle de citron", "", 4, 2, 20040918, 3,
     "*4,5 cl* de gin|*3 cl* de jus de citron|*1 cl* de sirop de sucre|*8 cl* d'eau gazeuse",
     "Frapper le gin, le jus de citron et le sirop au shaker avec des glaçons.|Filtrer dans un "
     "verre highball bien froid.|Compléter d'eau gazeuse : le cocktail mousse légèrement.|Décorer "
     "d'une rondelle de citron.",
     "",
     true, {.glass = Glass::Highball, .top = 0xf7f5dc, .bottom = 0xebe6ba, .level = 0.8,
            .foam = 8, .foamColour = 0xfdfcf4, .bubbles = true, .garnish = LemonWheel,
            .backdrop = 0xe6edf1}},
    {2, "White lady", "Pour 1 verre", "Zeste de citron", "", 4, 2, 20050604, 0,
     "*4 cl* de gin|*3 cl* de triple sec|*2 cl* de jus de citron",
     "Verser le gin, le triple sec et le jus de citron dans un shaker rempli de glaçons.|Frapper "
     "énergiquement.|Filtrer dans une coupe rafraîchie.",
     "un demi blanc d'œuf ajouté au shaker lui donne une mousse soyeuse.",
     true, {.glass = Glass::Coupe, .top = 0xfbf8e8, .bottom = 0xefe8c6, .level = 0.85, .foam = 5,
            .foamColour = 0xfffdf6, .garnish = LemonTwist, .backdrop = 0xe9e6ef}},
    {2, "Singapore sling", "Pour 1 verre", "Tranche d'ananas et cerise", "Environ 250 kcal", 5, 5,
     20060325, 6,
     "*3 cl* de gin|*1,5 cl* de liqueur de cerise|*0,75 cl* de Cointreau|*0,75 cl* de "
     "Bénédictine|*12 cl* de jus d'ananas|*1,5 cl* de jus de citron vert|*1 cl* de sirop de "
     "grenadine|1 trait d'Angostura",
     "Verser tous les ingrédients dans un shaker rempli de glaçons.|Frapper longuement.|Verser "
     "dans un verre hurricane rempli de glaçons.|Décorer d'une tranche d'ananas et d'une cerise.",
     "créé vers 1915 par Ngiam Tong Boon, barman du Long Bar de l'hôtel Raffles, à Singapour.",
     true, {.glass = Glass::Hurricane, .top = 0xf7a0a6, .bottom = 0xd6485e, .level = 0.88,
            .ice = Ice::Cubes, .garnish = Pineapple | Cherry | Straw, .backdrop = 0xf6e2de}},

    // Cocktails à la tequila
    {3, "Margarita", "Pour 1 verre", "Bord givré au sel, rondelle de citron vert",
     "Environ 200 kcal", 6, 2, 20030726, 0,
     "*5 cl* de tequila blanche|*2 cl* de triple sec|*1,5 cl* de jus de citron vert|Sel fin pour "
     "givrer le verre",
     "Passer un quartier de citron vert sur le bord d'une coupe, puis tremper le bord dans le "
     "sel.|Frapper la tequila, le triple sec et le jus de citron vert au shaker avec des "
     "glaçons.|Filtrer dans la coupe givrée.|Décorer d'une rondelle de citron vert.",
     "ne givrez que la moitié du bord : chacun choisit de boire avec ou sans sel.",
     true, {.glass = Glass::Coupe, .top = 0xeef3c8, .bottom = 0xd5e08e, .level = 0.85,
            .garnish = SaltRim | LimeWheel, .backdrop = 0xe6efda}},
    {3, "Tequila sunrise", "Pour 1 verre", "Rondelle d'orange et cerise", "Environ 200 kcal", 5, 1,
     20040626, 1,
     "*4,5 cl* de tequila|*9 cl* de jus d'orange|*1,5 cl* de sirop de grenadine|Glaçons",
     "Remplir un verre highball de glaçons.|Verser la tequila et le jus d'orange, puis "
     "remuer.|Faire couler doucement la grenadine le long du verre : elle descend au fond et "
     "dessine le lever de soleil.|Ne plus remuer ; décorer d'une rondelle d'orange et d'une "
     "cerise.",
     "",
     true, {.glass = Glass::Highball, .top = 0xffc94a, .bottom = 0xd81f3a, .ice = Ice::Cubes,
            .garnish = OrangeWheel | Cherry | Straw, .backdrop = 0xfce4cc}},
    {3, "Paloma", "Pour 1 verre", "Quartier de pamplemousse", "", 4, 1, 20060513, 0,
     "*5 cl* de tequila|*1,5 cl* de jus de citron vert|*12 cl* de soda au pamplemousse|1 pincée "
     "de sel|Glaçons",
     "Givrer le bord d'un verre highball au sel _(facultatif)_ et le remplir de "
     "glaçons.|Verser la tequila et le jus de citron vert.|Compléter de soda au pamplemousse et "
     "remuer doucement.|Décorer d'un quartier de pamplemousse.",
     "au Mexique, c'est la façon la plus populaire de boire la tequila.",
     true, {.glass = Glass::Highball, .top = 0xfbd6c8, .bottom = 0xf3a593, .ice = Ice::Cubes,
            .bubbles = true, .garnish = SaltRim | GrapefruitWheel, .backdrop = 0xf7e6e0}},
    {3, "Tequila paf", "Pour 1 verre", "", "", 3, 1, 20050910, 0,
     "*3 cl* de tequila|*3 cl* de limonade",
     "Verser la tequila dans un petit verre épais, puis la limonade.|Couvrir le verre avec la "
     "paume de la main.|Le frapper d'un coup sec sur la table et le boire d'un trait pendant qu'il "
     "mousse.",
     "",
     false, {.glass = Glass::Shot}},

    // Cocktails au whisky
    {4, "Whisky sour", "Pour 1 verre", "Demi-rondelle d'orange et cerise", "Environ 180 kcal", 5,
     3, 20031115, 4,
     "*4,5 cl* de bourbon|*2,5 cl* de jus de citron|*2 cl* de sirop de sucre|*½* blanc d'œuf "
     "_(facultatif)_|Glaçons",
     "Verser le bourbon, le jus de citron, le sirop et le blanc d'œuf dans un shaker, sans "
     "glace.|Frapper une première fois pour faire mousser le blanc d'œuf.|Ajouter des glaçons et "
     "frapper de nouveau.|Filtrer dans un verre tumbler sur glaçons ; décorer d'une demi-rondelle "
     "d'orange et d'une cerise.",
     "",
     true, {.glass = Glass::Tumbler, .top = 0xf0c468, .bottom = 0xd6952e, .level = 0.8,
            .ice = Ice::Cubes, .foam = 14, .foamColour = 0xfbf4e2,
            .garnish = OrangeWheel | Cherry, .backdrop = 0xf3e5cf}},
    {4, "Irish coffee", "Pour 1 verre", "Crème légèrement fouettée", "Environ 250 kcal", 6, 3,
     20031220, 0,
     "*5 cl* de whiskey irlandais|*12 cl* de café chaud et fort|*1* cuillère à café de sucre "
     "roux|*5 cl* de crème fraîche liquide, légèrement fouettée",
     "Rincer le verre à l'eau bien chaude.|Y verser le café chaud et le sucre roux, remuer "
     "jusqu'à ce qu'il soit dissous.|Ajouter le whiskey.|Faire couler la crème sur le dos d'une "
     "cuillère pour qu'elle flotte en couche épaisse.",
     "ne pas mélanger : on boit le café brûlant à travers la crème froide.",
     true, {.glass = Glass::Irish, .top = 0x4e2814, .bottom = 0x2a1206, .level = 0.9,
            .foam = 34, .foamColour = 0xf6efe0, .garnish = CoffeeBeans, .backdrop = 0xe9ddd0}},
    {4, "Old fashioned", "Pour 1 verre", "Zeste d'orange et cerise", "Environ 160 kcal", 5, 2,
     20040131, 0,
     "*4,5 cl* de bourbon ou de whisky de seigle|*1* morceau de sucre|Quelques traits "
     "d'Angostura|Un trait d'eau|Glaçons",
     "Placer le morceau de sucre dans un verre tumbler et l'imbiber d'Angostura et d'un trait "
     "d'eau.|Écraser le sucre avec une cuillère jusqu'à ce qu'il soit dissous.|Ajouter les "
     "glaçons et le whisky, remuer.|Garnir d'un zeste d'orange et d'une cerise.",
     "",
     true, {.glass = Glass::Tumbler, .top = 0xdc8e2e, .bottom = 0xa4541a, .level = 0.6,
            .ice = Ice::Cubes, .garnish = OrangeTwist | Cherry, .backdrop = 0xf0e2cf}},
    {4, "Manhattan", "Pour 1 verre", "Cerise au marasquin", "Environ 190 kcal", 5, 2, 20040313, 8,
     "*5 cl* de whisky de seigle (_rye_)|*2 cl* de vermouth rouge|1 trait d'Angostura|*1* cerise "
     "au marasquin",
     "Verser le whisky, le vermouth et l'Angostura dans un verre à mélange rempli de "
     "glaçons.|Remuer une vingtaine de secondes.|Filtrer dans un verre à cocktail "
     "rafraîchi.|Décorer d'une cerise.",
     "",
     true, {.glass = Glass::Cocktail, .top = 0xb84a22, .bottom = 0x7a2410, .level = 0.8,
            .garnish = Cherry, .backdrop = 0xeee0d6}},
    {4, "Mint julep", "Pour 1 verre", "Bouquet de menthe fraîche", "", 4, 3, 20050507, 0,
     "*6 cl* de bourbon|*4* brins de menthe fraîche|*1* cuillère à café de sucre en poudre|*2* "
     "cuillères à café d'eau|Glace pilée",
     "Dans un verre tumbler (ou une timbale en argent), écraser doucement la menthe avec le sucre "
     "et l'eau.|Remplir de glace pilée et verser le bourbon.|Remuer jusqu'à ce que le verre se "
     "couvre de givre.|Décorer d'un bouquet de menthe et servir avec une paille.",
     "c'est la boisson du Kentucky Derby, couru chaque premier samedi de mai.",
     true, {.glass = Glass::Tumbler, .top = 0xe6b85e, .bottom = 0xc48a2e, .level = 0.9,
            .ice = Ice::Crushed, .garnish = Mint | Straw, .backdrop = 0xe6eedf}},
    {4, "Rusty nail", "Pour 1 verre", "Zeste de citron", "", 3, 1, 20060218, 0,
     "*4,5 cl* de whisky écossais|*2,5 cl* de Drambuie|Glaçons",
     "Remplir un verre tumbler de glaçons.|Verser le whisky et le Drambuie, remuer "
     "doucement.|Garnir d'un zeste de citron.",
     "",
     false, {.glass = Glass::Tumbler}},

    // Cocktails au champagne
    {5, "Kir royal", "Pour 1 flûte", "", "Environ 100 kcal", 5, 1, 20031231, 0,
     "*1 cl* de crème de cassis|*12 cl* de champagne brut bien frais",
     "Verser la crème de cassis au fond d'une flûte.|Compléter doucement de champagne frappé, en "
     "inclinant la flûte pour garder les bulles.",
     "inutile de sacrifier une grande cuvée : un champagne brut à 20 € fait très bien l'affaire.",
     true, {.glass = Glass::Flute, .top = 0xe05d80, .bottom = 0x9a1c48, .level = 0.8,
            .bubbles = true, .backdrop = 0xf1e3ea}},
    {5, "Mimosa", "Pour 1 flûte", "Rondelle d'orange", "", 4, 1, 20041231, 0,
     "*7,5 cl* de champagne|*7,5 cl* de jus d'orange pressé, bien froid",
     "Verser le jus d'orange dans une flûte.|Compléter lentement de champagne.|Remuer très "
     "doucement, une seule fois.",
     "le cocktail des brunchs, né au bar de l'hôtel Ritz de Paris dans les années 1920.",
     true, {.glass = Glass::Flute, .top = 0xffcb5c, .bottom = 0xf3a32e, .level = 0.82,
            .bubbles = true, .garnish = OrangeWheel, .backdrop = 0xfbebd2}},
    {5, "Bellini", "Pour 1 flûte", "", "", 5, 2, 20050716, 0,
     "*5 cl* de purée de pêche blanche|*10 cl* de prosecco",
     "Mixer des pêches blanches pelées pour en faire une purée fine et bien froide.|Verser la "
     "purée dans une flûte.|Compléter lentement de prosecco et remuer délicatement.",
     "créé en 1948 par Giuseppe Cipriani au Harry's Bar de Venise.",
     true, {.glass = Glass::Flute, .top = 0xfcdcb8, .bottom = 0xf4b482, .level = 0.82,
            .bubbles = true, .backdrop = 0xf8e7dc}},
    {5, "French 75", "Pour 1 flûte", "Zeste de citron", "", 5, 3, 20060204, 3,
     "*3 cl* de gin|*1,5 cl* de jus de citron|*1,5 cl* de sirop de sucre|*6 cl* de champagne "
     "brut",
     "Frapper le gin, le jus de citron et le sirop au shaker avec des glaçons.|Filtrer dans une "
     "flûte rafraîchie.|Compléter de champagne.|Garnir d'un zeste de citron.",
     "son nom rappelle le canon de 75 de l'armée française pendant la Grande Guerre.",
     true, {.glass = Glass::Flute, .top = 0xf8f1cc, .bottom = 0xeadc98, .level = 0.82,
            .bubbles = true, .garnish = LemonTwist, .backdrop = 0xeae7f0}},
    {5, "Cocktail au champagne", "Pour 1 coupe", "Zeste d'orange", "", 4, 2, 20051224, 0,
     "*9 cl* de champagne brut|*1 cl* de cognac|*1* morceau de sucre|*2* traits d'Angostura",
     "Déposer le morceau de sucre au fond d'une coupe et l'imbiber d'Angostura.|Ajouter le "
     "cognac.|Compléter doucement de champagne bien frais.|Garnir d'un zeste d'orange.",
     "",
     true, {.glass = Glass::Coupe, .top = 0xf6d98e, .bottom = 0xe4b04e, .level = 0.85,
            .bubbles = true, .garnish = OrangeTwist, .backdrop = 0xf2e6d4}},

    // Apéritifs et digestifs
    {6, "Spritz", "Pour 1 verre", "Rondelle d'orange", "Environ 150 kcal", 5, 1, 20060422, 0,
     "*9 cl* de prosecco|*6 cl* d'Aperol|*3 cl* d'eau gazeuse|Glaçons",
     "Remplir un grand verre à vin de glaçons.|Verser le prosecco, puis l'Aperol.|Compléter d'un "
     "trait d'eau gazeuse et remuer délicatement.|Décorer d'une rondelle d'orange.",
     "la règle vénitienne tient en trois chiffres : 3, 2, 1.",
     true, {.glass = Glass::Wine, .top = 0xf8802e, .bottom = 0xe2501a, .level = 0.8,
            .ice = Ice::Cubes, .bubbles = true, .garnish = OrangeWheel | Straw,
            .backdrop = 0xf8e1d0}},
    {6, "Kir", "Pour 1 verre", "", "Environ 120 kcal", 4, 1, 20030503, 0,
     "*1 cl* de crème de cassis de Dijon|*9 cl* de bourgogne aligoté bien frais",
     "Verser la crème de cassis dans un verre à vin.|Compléter de vin blanc très frais.",
     "il doit son nom au chanoine Félix Kir, maire de Dijon, qui le servait aux réceptions de la "
     "mairie.",
     true, {.glass = Glass::Wine, .top = 0xe48096, .bottom = 0xb84060, .level = 0.6,
            .backdrop = 0xf2e4e6}},
    {6, "Américano", "Pour 1 verre", "Demi-rondelle d'orange, zeste de citron", "", 4, 1,
     20040410, 14,
     "*3 cl* de Campari|*3 cl* de vermouth rouge|Un trait d'eau gazeuse|Glaçons",
     "Remplir un verre tumbler de glaçons.|Verser le Campari et le vermouth.|Compléter d'un trait "
     "d'eau gazeuse et remuer.|Décorer d'une demi-rondelle d'orange et d'un zeste de citron.",
     "",
     true, {.glass = Glass::Tumbler, .top = 0xd0403e, .bottom = 0xa02028, .level = 0.78,
            .ice = Ice::Cubes, .bubbles = true, .garnish = OrangeWheel | LemonTwist,
            .backdrop = 0xf3e3df}},
    {6, "Pisco sour", "Pour 1 verre", "Quelques gouttes d'Angostura", "Environ 200 kcal", 5, 3,
     20051008, 15,
     "*6 cl* de pisco|*3 cl* de jus de citron vert|*2 cl* de sirop de sucre|*1* blanc "
     "d'œuf|Quelques gouttes d'Angostura",
     "Frapper le pisco, le jus de citron vert, le sirop et le blanc d'œuf au shaker, d'abord sans "
     "glace.|Ajouter des glaçons et frapper de nouveau, vigoureusement.|Filtrer dans une "
     "coupe.|Déposer quelques gouttes d'Angostura sur la mousse.",
     "le Pérou et le Chili se disputent la paternité du pisco.",
     true, {.glass = Glass::Coupe, .top = 0xf6f0c8, .bottom = 0xe8dc9c, .level = 0.88,
            .foam = 16, .foamColour = 0xfffcf1, .garnish = BitterDrops, .backdrop = 0xeef0e2}},
    {6, "B-52", "Pour 1 verre à shooter", "", "", 4, 4, 20041030, 0,
     "*2 cl* de liqueur de café|*2 cl* de crème de whisky irlandais|*2 cl* de Grand Marnier",
     "Verser la liqueur de café au fond d'un verre à shooter.|Faire couler très lentement la crème "
     "de whisky sur le dos d'une cuillère, pour former une deuxième couche.|Procéder de même avec "
     "le Grand Marnier.|On peut flamber la dernière couche au moment de servir, avec prudence.",
     "les trois couches doivent rester bien nettes : versez lentement.",
     true, {.glass = Glass::Shot, .top = 0xd8c2a0, .bottom = 0x3a1e10, .layered = true,
            .level = 0.9, .foam = 18, .foamColour = 0xe9a23e, .backdrop = 0xece2d8}},
    {6, "Porto tonic", "Pour 1 verre", "Rondelle de citron et feuille de menthe", "", 4, 1,
     20060617, 0,
     "*5 cl* de porto blanc|*10 cl* de tonic|Glaçons",
     "Remplir un verre de glaçons.|Verser le porto blanc, puis le tonic.|Décorer d'une rondelle de "
     "citron et d'une feuille de menthe.",
     "c'est l'apéritif de l'été à Porto.",
     false, {.glass = Glass::Highball}},

    // Sans alcool
    {7, "Virgin mojito", "Pour 1 verre", "Menthe et citron vert", "Environ 90 kcal", 4, 1,
     20050416, 0,
     "*½* citron vert|*2* cuillères à café de sucre de canne|*8* feuilles de menthe|*15 cl* d'eau "
     "gazeuse ou de limonade|Glace pilée",
     "Piler le citron vert coupé en quartiers avec le sucre et la menthe dans un verre "
     "highball.|Remplir de glace pilée.|Compléter d'eau gazeuse et mélanger de bas en haut.",
     "",
     true, {.glass = Glass::Highball, .top = 0xf0f6de, .bottom = 0xd8e8b4, .level = 0.88,
            .ice = Ice::Crushed, .bubbles = true, .garnish = Mint | Straw,
            .backdrop = 0xe9f3e4}},
    {7, "Cendrillon", "Pour 1 verre", "Rondelle d'orange et cerise", "Environ 110 kcal", 4, 1,
     20030628, 10,
     "*6 cl* de jus d'orange|*6 cl* de jus d'ananas|*2 cl* de jus de citron|*1 cl* de sirop de "
     "grenadine",
     "Verser les jus et la grenadine dans un shaker rempli de glaçons.|Frapper "
     "énergiquement.|Filtrer dans un verre à cocktail.|Décorer d'une rondelle d'orange et d'une "
     "cerise.",
     "",
     true, {.glass = Glass::Cocktail, .top = 0xffc65a, .bottom = 0xf39638, .level = 0.82,
            .garnish = OrangeWheel | Cherry, .backdrop = 0xfae7d2}},
    {7, "Shirley Temple", "Pour 1 verre", "Cerise au marasquin", "Environ 130 kcal", 3, 1,
     20040807, 0,
     "*2 cl* de sirop de grenadine|*15 cl* de ginger ale|Glaçons",
     "Remplir un verre highball de glaçons.|Verser la grenadine, puis le ginger ale.|Remuer "
     "doucement et décorer d'une cerise.",
     "créé dans les années 1930 pour la petite actrice, trop jeune pour les cocktails des grands.",
     true, {.glass = Glass::Highball, .top = 0xf8a8ae, .bottom = 0xe04a5e, .ice = Ice::Cubes,
            .bubbles = true, .garnish = Cherry | Straw, .backdrop = 0xf6e4e8}},
    {7, "Bora Bora", "Pour 1 verre", "Tranche d'ananas", "Environ 150 kcal", 4, 1, 20050702, 0,
     "*10 cl* de jus d'ananas|*6 cl* de jus de fruit de la passion|*1 cl* de jus de citron|*1 cl* "
     "de sirop de grenadine|Glaçons",
     "Verser les jus dans un shaker rempli de glaçons et frapper.|Verser dans un grand verre "
     "rempli de glaçons.|Ajouter doucement la grenadine.|Décorer d'une tranche d'ananas.",
     "",
     true, {.glass = Glass::Hurricane, .top = 0xffd86e, .bottom = 0xf08a3c, .level = 0.88,
            .ice = Ice::Cubes, .garnish = Pineapple | Umbrella | Straw, .backdrop = 0xf9eacb}},
    {7, "Citronnade", "Pour 6 personnes", "Rondelles de citron et menthe",
     "Environ 80 kcal par verre", 4, 1, 20060708, 0,
     "*4* citrons jaunes non traités|*100 cl* d'eau fraîche|*120 g* de sucre|Quelques feuilles de "
     "menthe|Glaçons",
     "Presser trois citrons et couper le quatrième en rondelles.|Dissoudre le sucre dans un peu "
     "d'eau tiède, puis ajouter le reste de l'eau et le jus.|Ajouter les rondelles de citron et la "
     "menthe ; laisser infuser *1 heure* au réfrigérateur.|Servir sur glaçons.",
     "",
     true, {.glass = Glass::Highball, .top = 0xfbf6cc, .bottom = 0xf0e290, .ice = Ice::Cubes,
            .garnish = LemonWheel | Mint, .backdrop = 0xf6f2da}},
};
// clang-format on

// Colour table of every body: dark red, navy, dark green, purple, teal.
const QList<QColor> kColours = {QColor(128, 0, 0), QColor(0, 0, 128), QColor(0, 128, 0),
                                QColor(128, 0, 128), QColor(0, 128, 128)};
// Colour number used for the tip label and the tip text. It is passed to RtfBuilder, built with
// kColours, in the same numbering as the values headingColour returns.
constexpr int kTipColour = 3;

// Picks the heading colour from the family index, cycling through four colour numbers. Family 0
// gets 1, family 1 gets 2, family 2 gets 5 and family 3 gets 4. Family 5 gives 5 % 4 = 1 and so
// gets 2, like family 1: families four apart share a heading colour.
int headingColour(int family)
{
    static const int cycle[] = {1, 2, 5, 4};
    // The modulo keeps the index within the four entries of cycle for any non-negative family,
    // which every kFamilies index is.
    return cycle[family % 4];
}

// Returns the phrase inserted after "Servir dans", with the article that goes with the noun ("un
// verre", "une flûte"), so the sentence in ingredientsRtf reads correctly for every listed glass.
const char* glassPhrase(Glass glass)
{
    switch (glass) {
    case Glass::Highball:
        return "un verre highball";
    case Glass::Tumbler:
        return "un verre tumbler";
    case Glass::Cocktail:
        return "un verre à cocktail";
    case Glass::Flute:
        return "une flûte";
    case Glass::Coupe:
        return "une coupe";
    case Glass::Wine:
        return "un verre à vin";
    case Glass::Irish:
        return "un verre à irish coffee";
    case Glass::CopperMug:
        return "une tasse en cuivre";
    case Glass::Hurricane:
        return "un verre hurricane";
    case Glass::Shot:
        return "un verre à shooter";
    }
    // Reached only for a Glass value that matches none of the cases, such as an enumerator added
    // later without a case here. The sentence then still reads "Servir dans un verre."
    return "un verre";
}

// Writes text whose *stars* and _underscores_ switch bold and italics on and
// off. A mark left open would run the style on into the next line.
void addMarked(RtfBuilder& rtf, const QString& text, const RtfBuilder::Format& base)
{
    // Marks toggle the styles relative to a copy of base, so a caller's bold or italic base is
    // switched off by the first mark and back on by the second.
    RtfBuilder::Format format = base;
    QString run;
    for (QChar c : text) {
        if (c == QLatin1Char('*') || c == QLatin1Char('_')) {
            // Each mark first writes the text collected so far in the current style, then flips
            // one style. For "*4 cl* de rhum", the first star writes an empty run in the base
            // style and turns bold on. "4 cl" is collected, the second star writes it in bold and
            // turns bold off, and the final call writes " de rhum" plainly. Empty runs are passed
            // to addText as they come.
            rtf.addText(run, format);
            run.clear();
            if (c == QLatin1Char('*'))
                format.bold = !format.bold;
            else
                format.italic = !format.italic;
        } else {
            // Characters are added one QChar at a time. Only the two ASCII marks are treated
            // specially, so accented letters and symbols such as "½" or "€" reach addText
            // unchanged.
            run += c;
        }
    }
    // Writes whatever follows the last mark. For a text with no mark at all, this single call
    // writes the whole line in the base style.
    rtf.addText(run, format);
    // The check runs after the text has already been written to rtf, so a line such as "*4 cl de
    // rhum" leaves a partly built document and then throws. Nothing in sampleCollection catches
    // SampleError, so the exception ends the whole collection build and names the offending text.
    if (format.bold != base.bold || format.italic != base.italic)
        throw SampleError(
            QStringLiteral("Mise en forme non refermée : %1").arg(text).toStdString());
}

// A heading is a paragraph of its own: one bold run in the given colour at size 24, in the
// builder's size unit. Body runs use the default size.
void addHeading(RtfBuilder& rtf, const QString& title, int colour)
{
    rtf.beginParagraph();
    rtf.addText(title, {.bold = true, .colour = colour, .size = 24});
    rtf.endParagraph();
}

QStringList linesOf(const char* text)
{
    // SkipEmptyParts means a doubled or trailing '|' adds no empty paragraph, and an empty text
    // gives no lines at all. For "a|b|" the result is the two lines "a" and "b".
    return QString::fromUtf8(text).split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

// Builds the ingredients document: a coloured heading, one bulleted paragraph per '|'-separated
// line, an empty paragraph as a spacer, then an italic line naming the glass. The Mojito row, with
// six ingredient lines, gives six bullets followed by "Servir dans un verre highball."
QByteArray ingredientsRtf(const Recipe& r)
{
    RtfBuilder rtf(kColours);
    addHeading(rtf, QStringLiteral("Ingrédients"), headingColour(r.family));
    for (const QString& line : linesOf(r.ingredients)) {
        rtf.beginParagraph(RtfBuilder::Paragraph::Bullet);
        // An empty base means every bullet starts plain. Since addMarked throws when a line ends
        // with a mark still open, bold cannot carry from one bullet into the next.
        addMarked(rtf, line, {});
        rtf.endParagraph();
    }
    // The empty paragraph separates the bullet list from the serving sentence.
    rtf.beginParagraph();
    rtf.endParagraph();
    rtf.beginParagraph();
    // The glass comes from look even for unpictured rows, which is why each of them still sets
    // .glass.
    rtf.addText(QStringLiteral("Servir dans %1.").arg(QString::fromUtf8(glassPhrase(r.look.glass))),
                {.italic = true});
    rtf.endParagraph();
    // Returns the finished RTF bytes, which sampleCollection stores in
    // SampleCocktail::ingredientsRtf.
    return rtf.document();
}

// Builds the preparation document: a heading in the family colour, one paragraph per step numbered
// from 1, then, if the row has a tip, an empty spacer paragraph and a tip line in kTipColour. A
// row with four steps and no tip gives exactly five paragraphs.
QByteArray preparationRtf(const Recipe& r)
{
    RtfBuilder rtf(kColours);
    addHeading(rtf, QStringLiteral("Préparation"), headingColour(r.family));
    const QStringList steps = linesOf(r.steps);
    for (int i = 0; i < steps.size(); ++i) {
        rtf.beginParagraph();
        // The number is its own bold run, and the step then starts again from a plain base. A step
        // that begins with "*Piler*" is therefore written as a bold "1. ", a bold "Piler", then
        // plain text.
        rtf.addText(QStringLiteral("%1. ").arg(i + 1), {.bold = true});
        addMarked(rtf, steps[i], {});
        rtf.endParagraph();
    }
    // An empty tip, written as "" in the table, skips both the spacer and the tip paragraph, so
    // such a preparation ends with its last step.
    const QString tip = QString::fromUtf8(r.tip);
    if (!tip.isEmpty()) {
        rtf.beginParagraph();
        rtf.endParagraph();
        rtf.beginParagraph();
        // The label is bold and italic and the tip text only italic, both in kTipColour. The tip
        // is written with a single addText call, without mark handling.
        rtf.addText(QStringLiteral("Astuce : "),
                    {.bold = true, .italic = true, .colour = kTipColour});
        rtf.addText(tip, {.italic = true, .colour = kTipColour});
        rtf.endParagraph();
    }
    // Returns the RTF bytes, which sampleCollection stores in SampleCocktail::preparationRtf.
    return rtf.document();
}

QDate dayOf(int yyyymmdd)
{
    // Integer division takes the digits apart. Dividing by 10000 keeps the first four digits as
    // the year. Dividing by 100 and taking the remainder by 100 drops the day digits and keeps the
    // two month digits. The remainder by 100 gives the day. A month or day out of range yields an
    // invalid QDate rather than an error.
    return QDate(yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100);
}

} // namespace

// Builds the full sample collection in memory and returns it by value. One SampleFamily is made
// per kFamilies entry, in that order, and each kRecipes row is appended to the family its index
// names. This fixes both the order of families and the order of cocktails within each family. A
// SampleError from addMarked leaves this function without a result.
QList<SampleFamily> sampleCollection()
{
    QList<SampleFamily> families;
    // Families are created before any recipe is read, so their positions match the kFamilies
    // indices whatever order the rows come in. A family with no row would still appear, with an
    // empty cocktail list.
    for (const char* name : kFamilies)
        families.append({QString::fromUtf8(name), {}});
    // The first recipe draws with seed 1. The counter is kept outside the loop body so that each
    // row gets its own value.
    quint32 seed = 1;
    for (const Recipe& r : kRecipes) {
        SampleCocktail c;
        c.name = QString::fromUtf8(r.name);
        c.persons = QString::fromUtf8(r.persons);
        c.garnish = QString::fromUtf8(r.garnish);
        c.calories = QString::fromUtf8(r.calories);
        c.quality = r.quality;
        c.difficulty = r.difficulty;
        c.created = dayOf(r.created);
        // The change day is derived from the creation day, so a row never needs to spell out two
        // full dates.
        c.modified = c.created.addDays(r.daysToChange);
        c.ingredientsRtf = ingredientsRtf(r);
        c.preparationRtf = preparationRtf(r);
        // The picture is drawn from the row's look with the current seed and stored as JPEG bytes.
        // An unpictured row leaves pictureJpeg at its default.
        if (r.pictured) c.pictureJpeg = encodeJpeg(drawCocktail(r.look, seed));
        // The seed advances for every row, including unpictured ones, so each recipe's seed equals
        // its 1-based position in kRecipes. Inserting a row shifts the seed, and so the input to
        // drawCocktail, of every row after it.
        ++seed;
        // r.family indexes the list directly, so it must name one of the families appended above.
        // The finished cocktail is added at the end of that family's list.
        families[r.family].cocktails.append(c);
    }
    return families;
}

} // namespace mkdb
