/*
 * Turns one KEY=VALUE line into a Setting and, as a separate step, carries a usable Setting into a
 * Configuration. ParseSetting splits the line at the first "=", finds the key without regard to
 * ASCII case and checks the value by the rules of that key. A line that cannot be used comes back
 * with a kind that tells why, and ApplySetting changes nothing for such a kind. No state is kept
 * between lines: a later good line simply overwrites the field that an earlier one set.
 */
#include "config/config_settings.h"

#include "config/config.h"

namespace {

// Counts bytes, not columns. The messages in ParseSetting spell out the 255, so both must change
// together.
constexpr std::size_t kMaxValueBytes = 255;

// Takes off spaces only, not tabs. The result points into the caller's text and lives no longer
// than it.
std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only key is lowered, so name must be given in lower case.
bool SameKey(std::string_view key, std::string_view name) {
  if (key.size() != name.size()) return false;
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (LowerAscii(key[i]) != name[i]) return false;
  }
  return true;
}

// A whole number from kMinQuoteWidth to kMaxQuoteWidth, digits only.
bool ReadWidth(std::string_view value, int& width) {
  // Three digits at most keep number below 1000, so it cannot overflow. "0040" is refused for its
  // length, while "040" gives 40.
  if (value.empty() || value.size() > 3) return false;
  int number = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  if (number < kMinQuoteWidth || number > kMaxQuoteWidth) return false;
  width = number;
  return true;
}

// Key, value and style stay as read, so that a report can name them. The pointer why is stored,
// not its text, so it must outlive the setting.
Setting BadValue(Setting setting, const char* why) {
  setting.kind = SettingKind::kBadValue;
  setting.why = why;
  return setting;
}

// "classic" or "paragraphs", as the option --reflow takes them.
Setting ReadReflow(Setting setting) {
  // Unlike the key, the value must match exactly, blanks and case included.
  if (setting.value == "paragraphs") {
    setting.reflow = Reflow::kParagraphs;
  } else if (setting.value != "classic") {
    return BadValue(setting, "classic or paragraphs");
  }
  setting.kind = SettingKind::kReflow;
  return setting;
}

// Text the quote holds as typed (a prefix, a header or footer line).
Setting ReadQuoteText(Setting setting, SettingKind kind, const char* noLineFeed, const char* tooLong) {
  // A lone LF would break the quote's lines apart.
  if (setting.value.find('\n') != std::string::npos) return BadValue(setting, noLineFeed);
  if (setting.value.size() > kMaxValueBytes) return BadValue(setting, tooLong);
  setting.kind = kind;
  return setting;
}

// 1 to 9, as --quote-depth takes it.
Setting ReadQuoteDepth(Setting setting) {
  const std::string& value = setting.value;
  // The length is checked first, so "10" and " 3" fail although they contain a good digit.
  if (value.size() != 1 || value[0] < '1' || value[0] > '9') return BadValue(setting, "a number from 1 to 9");
  setting.quoteDepth = value[0] - '0';
  setting.kind = SettingKind::kQuoteDepth;
  return setting;
}

// "keep" or "drop", as --signature takes them.
Setting ReadSignature(Setting setting) {
  if (setting.value != "keep" && setting.value != "drop") return BadValue(setting, "keep or drop");
  setting.dropSignature = setting.value == "drop";
  setting.kind = SettingKind::kSignature;
  return setting;
}

}  // namespace

Setting ParseSetting(std::string_view line) {
  Setting setting;
  if (line.empty()) return setting;
  // Later "=" signs belong to the value: "A.header=a=b" has the value "a=b".
  std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) {
    setting.kind = SettingKind::kNoEquals;
    return setting;
  }
  setting.key = std::string(TrimBlanks(line.substr(0, equals)));
  setting.value = std::string(line.substr(equals + 1));
  std::string_view key = setting.key;
  if (SameKey(key, "reflow")) return ReadReflow(setting);
  if (SameKey(key, "quote-depth")) return ReadQuoteDepth(setting);
  if (SameKey(key, "signature")) return ReadSignature(setting);
  // The length test comes first because key[1] is read next. "A." gets through with an empty name
  // and ends as an unknown key.
  if (key.size() < 2 || key[1] != '.' || (LowerAscii(key[0]) != 'a' && LowerAscii(key[0]) != 'b')) {
    setting.kind = SettingKind::kUnknownKey;
    return setting;
  }
  // Set before the value is checked, so that a bad value still knows its style; an unknown name
  // clears it again below.
  setting.style = LowerAscii(key[0]) == 'a' ? 'A' : 'B';
  std::string_view name = key.substr(2);
  if (SameKey(name, "prefix")) {
    return ReadQuoteText(setting, SettingKind::kPrefix, "a prefix holds no line feed", "a prefix of at most 255 bytes");
  } else if (SameKey(name, "header")) {
    return ReadQuoteText(setting, SettingKind::kHeader, "a header holds no line feed", "a header of at most 255 bytes");
  } else if (SameKey(name, "footer")) {
    return ReadQuoteText(setting, SettingKind::kFooter, "a footer holds no line feed", "a footer of at most 255 bytes");
  } else if (SameKey(name, "width")) {
    if (!ReadWidth(setting.value, setting.width)) return BadValue(setting, "a whole number from 20 to 255");
    setting.kind = SettingKind::kWidth;
  } else {
    setting.style = 0;
    setting.kind = SettingKind::kUnknownKey;
  }
  return setting;
}

void ApplySetting(const Setting& setting, Configuration& config) {
  // A setting without a style picks styleB here, but the kinds that write through this reference
  // all come with a style.
  CustomStyle& style = setting.style == 'A' ? config.styleA : config.styleB;
  if (setting.kind == SettingKind::kPrefix) style.prefix = setting.value;
  if (setting.kind == SettingKind::kWidth) style.width = setting.width;
  if (setting.kind == SettingKind::kHeader) style.headerSetting = setting.value;
  if (setting.kind == SettingKind::kFooter) style.footerSetting = setting.value;
  if (setting.kind == SettingKind::kReflow) config.reflow = setting.reflow;
  if (setting.kind == SettingKind::kQuoteDepth) config.quoteDepth = setting.quoteDepth;
  if (setting.kind == SettingKind::kSignature) config.dropSignature = setting.dropSignature;
}
