/*
 * Turns the words after the two file arguments into changes to the settings dictionary. One loop
 * looks the current word up in a table of switches and calls the matching handler, which takes its
 * own value by moving the shared index forward. A handler that takes a value checks it before
 * storing anything, and returns either nothing or a refusal text that ends the loop. Facts that
 * must outlast one switch, such as which size switch was given, go into the SwitchState, part of
 * which the caller reads afterwards. Order matters: a later switch replaces what an earlier one
 * stored under the same key.
 */
#include "cli/CommandLineSwitches.h"

#include "cli/CommandLineTexts.h"
#include "cli/IncludedGlyphsFile.h"
#include "platform/FontService.h"
#include "platform/Files.h"
#include "project/EnginePreset.h"
#include "project/SettingCatalogue.h"

#include <QVariant>
#include <climits>
#include <cstdlib>

namespace lk {

namespace {

using Refusal = std::optional<QString>;

// Wraps a message as a refusal with its line end. A filled optional means stop; handlers return
// nullopt to let reading go on.
Refusal line(const char* message)
{
    return QString::fromUtf8(message) + QLatin1Char('\n');
}

// Like C's atoi: the leading integer, 0 when there is none; out-of-range values saturate.
int leadingInteger(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    // strtoll saturates at the limits of long long, and the next line narrows that to int: "12px"
    // gives 12, "px" gives 0 and "99999999999" gives INT_MAX.
    const long long value = std::strtoll(bytes.constData(), nullptr, 10);
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : int(value);
}

// Like C's atof; the command-line mode never changes the C locale, so the decimal point is ".".
double leadingDecimal(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::strtod(bytes.constData(), nullptr);
}

// Reads one command line. It keeps references to the caller's arguments, settings and state, so it
// must not outlive them.
class SwitchReader {
public:
    SwitchReader(const QStringList& arguments, SettingsDictionary& settings, SwitchState& state)
        : m_arguments(arguments), m_settings(settings), m_state(state)
    {
    }

    Refusal readAll()
    {
        using Handler = Refusal (SwitchReader::*)();
        // Whole words are compared, so "-fnt" does not catch "-fntfile" and the order of the
        // entries has no effect.
        static const struct {
            const char* name;
            Handler handler;
        } switches[] = {
            {"-fnt", &SwitchReader::fontName},
            {"-fntfile", &SwitchReader::fontFile},
            {"-sfnt", &SwitchReader::substitutionFontName},
            {"-fs", &SwitchReader::fontSize},
            {"-rfs", &SwitchReader::relativeFontSize},
            {"-fo", &SwitchReader::format},
            {"-en", &SwitchReader::engine},
            {"-v", &SwitchReader::verbose},
            {"-nk", &SwitchReader::noKerning},
            {"-ol", &SwitchReader::outlinePicture},
            {"-su", &SwitchReader::substitute},
            {"-in", &SwitchReader::includedGlyphs},
            {"-inf", &SwitchReader::includedGlyphsFile},
        };
        for (m_index = 3; m_index < m_arguments.size(); ++m_index) {
            const QString& argument = m_arguments.at(m_index);
            // Anything else (a stray word, "-h", an unknown switch) is passed over in silence.
            for (const auto& entry : switches) {
                if (argument != QLatin1String(entry.name))
                    continue;
                // A refusal undoes nothing: what earlier switches stored stays in the settings, so
                // the caller must give up the run.
                if (Refusal refusal = (this->*entry.handler)())
                    return refusal;
                break;
            }
        }
        return std::nullopt;
    }

private:
    // Must be checked before takeValue() or gatherName(), which do not check themselves that a
    // value follows. With 5 arguments and the switch at index 4, 5 < 5 fails and there is no
    // value.
    bool hasValue() const { return m_index + 1 < m_arguments.size(); }

    // Moves onto the value that follows the switch.
    QString takeValue() { return m_arguments.at(++m_index); }

    // Font names and paths may come as several words: they run up to the first argument that
    // holds a "-". A first word with a "-" (a PostScript name) is the whole value. Only the first
    // word is stepped over; the others are met again and passed over as stray words.
    QString gatherName()
    {
        QStringList words;
        for (qsizetype i = m_index + 1; i < m_arguments.size(); ++i) {
            const QString& word = m_arguments.at(i);
            // "-fnt Arial Black -v" gives "Arial Black" and leaves "-v" to be read as a switch,
            // while "-fnt Arial-Black Extra" gives just "Arial-Black".
            if (word.contains(QLatin1Char('-'))) {
                if (i == m_index + 1)
                    words << word;
                break;
            }
            words << word;
        }
        ++m_index;
        return words.join(QLatin1Char(' '));
    }

    Font lookUpFont(const QString& name) const
    {
        // Looks the font up at the project's own size; a size given with -fs is stored under
        // another key and has no influence here.
        return FontService::fontWithName(name, m_settings.floatValueForKey(settingKey::currentFontSize));
    }

    Refusal fontName()
    {
        if (!hasValue())
            return line("A font name must be specified");
        const QString name = gatherName();
        // An argument can be present and still be empty, as with a quoted empty string, so
        // hasValue() alone is not enough.
        if (name.isEmpty())
            return line("A font name must be specified");
        const Font font = lookUpFont(name);
        if (font.isNull())
            return line("The font specified in -fnt cannot be found");
        // Name and font are stored together, and only after the lookup has succeeded, so the two
        // keys keep describing the same font.
        m_settings.setValue(settingKey::currentFontName, name);
        m_settings.setValue(settingKey::currentFont, QVariant::fromValue(font));
        return std::nullopt;
    }

    // The file is only checked; the font still comes from the project or from "-fnt".
    Refusal fontFile()
    {
        if (!hasValue())
            return line("A font path and name must be provided when using -fntfile");
        if (!fileExists(gatherName()))
            return line("The custom font supplied to -fntfile could not be found");
        return std::nullopt;
    }

    Refusal substitutionFontName()
    {
        if (!hasValue())
            return line("A font name must be specified as the substitute font");
        const QString name = gatherName();
        if (name.isEmpty())
            return line("A font name must be specified as the substitute font");
        if (lookUpFont(name).isNull())
            return line("The font specified in -sfnt cannot be found");
        // Unlike -fnt, this stores just the name; the font looked up above serves only as a check.
        // The flag turns manual substitution on along with it.
        m_settings.setValue(settingKey::subFontTitle, name);
        m_settings.setBoolValue(true, settingKey::manualFontSubstitution);
        return std::nullopt;
    }

    Refusal fontSize()
    {
        // The two size switches exclude each other in either order, whichever comes second being
        // refused. Repeating -fs itself is allowed, and the last value stays.
        if (m_state.relativeSizeGiven)
            return line("-fs can not be used with -rfs");
        if (!hasValue())
            return line("New font size has not been provided");
        const int size = leadingInteger(takeValue());
        if (size <= 0)
            return line("New font size must be greater than 0");
        // The project's size is the upper limit and is itself accepted: for a project at 32, "-fs
        // 32" passes and "-fs 33" is refused.
        if (size > m_settings.intValueForKey(settingKey::currentFontSize))
            return line("The target font size cannot be larger than the native font size");
        m_settings.setIntValue(size, settingKey::newFontSize);
        m_state.absoluteSizeGiven = true;
        m_state.relativeSizeGiven = false;
        return std::nullopt;
    }

    Refusal relativeFontSize()
    {
        if (m_state.absoluteSizeGiven)
            return line("-rfs cannot be used with -fs");
        if (!hasValue())
            return line("Relative font size has not been provided");
        // Checked as stored; "not above 0" also refuses a value that is no number at all.
        const float relative = float(leadingDecimal(takeValue()));
        if (!(relative > 0))
            return line("Relative font size must be greater than 0");
        // The comparison sees the rounded float, so "1.00000001" has already become 1.0 and
        // passes, while "1.5" is refused.
        if (relative > 1.0f)
            return line("Relative font size must not be greater than 1.0 which is 100 percent of the projects font size");
        m_settings.setFloatValue(relative, settingKey::relativeFontSize);
        m_state.relativeSizeGiven = true;
        m_state.absoluteSizeGiven = false;
        return std::nullopt;
    }

    Refusal format()
    {
        if (!hasValue())
            return line("Format must be provided");
        const QString token = takeValue();
        for (const FormatToken& entry : kFormatTokens) {
            if (token == QLatin1String(entry.token)) {
                m_settings.setIntValue(entry.exportType, settingKey::exportType);
                return std::nullopt;
            }
        }
        // Reached when no token matched exactly. The accepted names come from the same table as
        // the match, so the list cannot drift from what is accepted.
        QString message = QStringLiteral("Unrecognised format. Format should be one of the following:\n");
        for (const FormatToken& entry : kFormatTokens)
            message += QLatin1String(entry.token) + QLatin1Char('\n');
        return message;
    }

    // The preset's format, unless a later -fo names another; the export then says the engine
    // cannot read it.
    Refusal engine()
    {
        if (!hasValue())
            return line("Engine must be provided");
        const QString name = takeValue();
        if (const EnginePreset* preset = enginePresetNamed(name)) {
            m_settings.setValue(settingKey::enginePreset, name);
            // A preset that checks nothing leaves the export type as the project or an earlier -fo
            // set it. Any other preset overwrites it, so with "-fo" before "-en" the preset's
            // format wins.
            if (!preset->checksNothing)
                m_settings.setIntValue(preset->exportType, settingKey::exportType);
            return std::nullopt;
        }
        QString message = QStringLiteral("Unrecognised engine. Engine should be one of the following:\n");
        for (const EnginePreset& preset : kEnginePresets)
            message += QLatin1String(preset.name) + QLatin1Char('\n');
        return message;
    }

    Refusal verbose()
    {
        m_state.verboseRequested = true;
        m_settings.setBoolValue(true, settingKey::verbose);
        return std::nullopt;
    }

    Refusal noKerning()
    {
        // Kept in the state rather than the settings: the caller writes kerningWanted to the
        // settings after reading, which replaces the project's own choice with or without this
        // switch.
        m_state.kerningWanted = false;
        return std::nullopt;
    }

    Refusal outlinePicture()
    {
        m_settings.setBoolValue(true, settingKey::pngOutline);
        return std::nullopt;
    }

    Refusal substitute()
    {
        m_settings.setBoolValue(true, settingKey::substituteGlyphs);
        return std::nullopt;
    }

    // The text is taken as typed, repeats included; the glyph set is made from it.
    Refusal includedGlyphs()
    {
        if (!hasValue())
            return line("Included glyphs must be provided with the -in switch");
        // The added blank puts the space character in the set, so "-in AB" stores "AB ". The value
        // is taken even when it starts with a "-".
        replaceIncludedGlyphs(takeValue() + QLatin1Char(' '));
        return std::nullopt;
    }

    Refusal includedGlyphsFile()
    {
        if (!hasValue())
            return line("A file path and name must be provided when using the -inf switch");
        auto read = readIncludedGlyphsFile(standardizePath(takeValue()));
        // The replacement below happens only after a successful read, so a failed one leaves the
        // project's glyphs alone. The file reader has already appended the blank that -in adds
        // itself.
        if (const auto* error = std::get_if<IncludedGlyphsFileError>(&read))
            return QStringLiteral("Unable to read included glyphs file. %1").arg(error->description);
        replaceIncludedGlyphs(std::get<QString>(read));
        return std::nullopt;
    }

    // Stored records would win over the text, so they go.
    void replaceIncludedGlyphs(const QString& characters)
    {
        m_settings.setValue(settingKey::includedGlyphs, characters);
        m_settings.remove(settingKey::includedGlyphsArray);
    }

    const QStringList& m_arguments;
    SettingsDictionary& m_settings;
    SwitchState& m_state;
    // Index of the argument being handled, starting after the program, project and output paths.
    // Handlers leave it on the last word they consumed, and the loop's increment steps past that.
    qsizetype m_index = 3;
};

} // namespace

std::optional<QString> readSwitches(const QStringList& arguments, SettingsDictionary& settings, SwitchState& state)
{
    return SwitchReader(arguments, settings, state).readAll();
}

} // namespace lk
