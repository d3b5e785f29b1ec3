#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace catalogue {

// A texture as its dialog gives it.
struct TextureValues {
    QString name;
    double sfakt = 0; // roll width, cm
    double kpr = 0;   // shrink fraction
    double price = 0;
    double priced = 0; // dealer price
    friend bool operator==(const TextureValues &, const TextureValues &) = default;
};

// The texture dialog's boxes as stored: apostrophes out of the name, a blank number box 0; the
// width keeps its decimals. None when a number box holds no number as a whole ("32O", "0,07"
// reads as 0.07) or one out of its range.
std::optional<TextureValues> ReadTextureBoxes(const QString &name, const QString &sfakt,
                                              const QString &kpr, const QString &price,
                                              const QString &priced);
// A shrink and roll width a film can have; a width of 0 is one not given.
bool TextureValuesUsable(double kpr, double sfakt);
// The colour code box: a whole number, 0 when blank; none for any other text.
std::optional<int> ReadCodeBox(const QString &code);
// The file carries names between ";": a name holding one is refused where it is typed.
bool HoldsSeparator(const QString &name);

// A new texture, marked changed, with its own key as its server id; returns the key.
qint64 AddTexture(QSqlDatabase db, const TextureValues &values);
// The texture's columns and its change mark; its server id stays, as its colours and the orders
// refer to the texture by it.
void UpdateTexture(QSqlDatabase db, qint64 idFaktura, const TextureValues &values);
// Marks the texture deleted and changed, and removes its texture colours.
void DeleteTexture(QSqlDatabase db, qint64 idFaktura);

// The live textures by name, as the editor lists them.
const QString &LiveTexturesStatement();
// The live colours of a texture by name, as the editor lists them; one parameter, the texture's
// server id. Columns Id_Num, Id_faktura, Id_color, name, cod, canupdate.
const QString &TextureColoursStatement();

// A row of a texture's colour list.
struct ColourRow {
    qint64 idNum = 0;       // the texture colour
    qint64 idColor = 0;     // the colour's server id
    QString name;
    std::optional<qint64> cod;
    friend bool operator==(const ColourRow &, const ColourRow &) = default;
};
std::vector<ColourRow> ReadTextureColours(QSqlDatabase db, qint64 textureServerId);
// A new colour and its link to the texture, each with its own key as its server id, marked
// changed; returns the link's key.
qint64 AddTextureColour(QSqlDatabase db, qint64 textureServerId, const QString &name, int code);
// Marks the link deleted and changed; the colour stays.
void DeleteTextureColour(QSqlDatabase db, qint64 idNum);
// Renames the colour for every texture that links to it.
void UpdateColour(QSqlDatabase db, qint64 colourServerId, const QString &name, int code);

// The colour list file of a texture: per colour its code, its name and a blank, and a line of
// one blank.
QStringList ColourListLines(const std::vector<ColourRow> &colours);
// "faktura-<name>.txt", the characters a file name cannot hold replaced by "_".
QString ColourListFileName(const QString &textureName);

// The live textures by name, with their use marks.
struct TextureUse {
    qint64 idFaktura = 0;
    QString name;
    bool inUse = true; // vfakt not true
    friend bool operator==(const TextureUse &, const TextureUse &) = default;
};
std::vector<TextureUse> ReadTextureUse(QSqlDatabase db);
// Writes every listed texture's mark (vfakt = not in use), in one transaction.
void WriteTextureUse(QSqlDatabase db, const std::vector<TextureUse> &marks);

} // namespace catalogue
