/*
 * Reads the animator's JSON fields into an AnimatorController whose states, clips and transitions
 * refer to each other by index. The order of reading matters: clips, then states, then transitions
 * and the entry state, because each step looks up names that the earlier ones stored. Entry wraps
 * one JSON object at a time and checks its keys and value types, and the first problem ends the
 * read with a message that says where it is. The lookups at the end also serve the animator at run
 * time.
 */
#include "engine/anim/animator_controller.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/anim/animator.h"
#include "engine/core/json_number.h"

namespace Engine {
namespace {

using nlohmann::json;

// A field's JSON as it stands; the animator's fields are nested structures read here.
struct RawField {
  // Borrowed from the reader's JSON, not owned; null until a field has been decoded.
  const json* value = nullptr;
};

}  // namespace

// Lets FieldReader::Read hand over a field unparsed. The unnamed namespace is closed around it
// because a specialisation has to stand in a namespace that encloses its template. Only the
// address is kept, so the JSON must outlive the RawField.
template <>
struct FieldCodec<RawField> {
  static RawField Decode(const json& value, FieldReader&) { return {&value}; }
};

namespace {

// One JSON object inside a field (a clip, a key, a state), read key by key. Problems name
// the field and where in it they are ("_clips: clip 1 \"Run\": curve 0: ..."). A key that
// is not one of the entry's is reported first: a misspelt one is never ignored.
class Entry {
 public:
  // The value, the reader and the field name are held by reference or view and must outlive the
  // entry; the list of keys is needed only during construction. The members are set before the
  // body runs, so Fail can already build a full message here.
  Entry(const json& value, FieldReader& reader, std::string_view field, std::string where,
        std::initializer_list<std::string_view> keys)
      : _value(value), _reader(reader), _field(field), _where(std::move(where)) {
    if (!_value.is_object()) Fail("expected an object, got " + JsonTypeName(_value));
    for (const auto& [key, item] : _value.items()) {
      if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
      std::string known;
      for (std::string_view k : keys) known += fmt::format("{}\"{}\"", known.empty() ? "" : ", ", k);
      Fail(fmt::format("unknown key \"{}\" (it has {})", key, known));
    }
  }

  // Callers rely on this not returning: they use a pointer right after testing it for null, and
  // ReadProperty ends without a return.
  [[noreturn]] void Fail(std::string_view problem) const {
    _reader.Fail(_field, fmt::format("{}: {}", _where, problem));
  }
  const std::string& Where() const { return _where; }
  FieldReader& Reader() const { return _reader; }
  std::string_view Field() const { return _field; }

  // Null means the key is absent. A key written with a JSON null is found, and then fails the type
  // checks of the readers below.
  const json* Find(std::string_view key) const {
    const auto it = _value.find(key);
    return it == _value.end() ? nullptr : &*it;
  }
  // Leaves "out" untouched and returns false when the key is absent, so a default set by the
  // caller stands. Number and Bool work the same way; a value of the wrong type fails and is not
  // treated as absent.
  bool String(std::string_view key, std::string& out) {
    const json* v = Find(key);
    if (!v) return false;
    if (!v->is_string()) Fail(fmt::format("\"{}\" must be a string, got {}", key, JsonTypeName(*v)));
    out = v->get<std::string>();
    return true;
  }
  std::string RequireString(std::string_view key) {
    std::string out;
    if (!String(key, out)) Fail(fmt::format("\"{}\" is required but missing", key));
    if (out.empty()) Fail(fmt::format("\"{}\" must not be empty", key));
    return out;
  }
  bool Number(std::string_view key, float& out) {
    const json* v = Find(key);
    if (!v) return false;
    out = Float(*v, fmt::format("\"{}\"", key));
    return true;
  }
  // Whole numbers are accepted too. The range is checked before the conversion, since 1e39 is a
  // valid JSON number but larger than a float can hold.
  float Float(const json& v, std::string_view what) const {
    if (!v.is_number()) Fail(fmt::format("{} must be a number, got {}", what, JsonTypeName(v)));
    if (!FitsFloat(v)) Fail(fmt::format("{} is {}, beyond the range of a float (about 3.4e38)", what, v.dump()));
    return v.get<float>();
  }
  bool Bool(std::string_view key, bool& out) {
    const json* v = Find(key);
    if (!v) return false;
    if (!v->is_boolean()) Fail(fmt::format("\"{}\" must be true or false, got {}", key, JsonTypeName(*v)));
    out = v->get<bool>();
    return true;
  }
  // Absent gives null while an empty array gives a valid pointer, so a caller that needs elements
  // has to test for both.
  const json* Array(std::string_view key) {
    const json* v = Find(key);
    if (v && !v->is_array()) Fail(fmt::format("\"{}\" must be an array, got {}", key, JsonTypeName(*v)));
    return v;
  }

 private:
  const json& _value;
  FieldReader& _reader;
  std::string_view _field;
  std::string _where;
};

Vec3 ToVec3(const json& v, const Entry& at, std::string_view what) {
  // The array and size tests come first, so the elements are indexed only when there are exactly
  // three. The type is checked here for all three together; Float below then checks the range and
  // names the element at fault.
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
    at.Fail(fmt::format("{} must be an array of 3 numbers, got {}", what, JsonTypeName(v)));
  }
  return {at.Float(v[0], fmt::format("{} element 0", what)), at.Float(v[1], fmt::format("{} element 1", what)),
          at.Float(v[2], fmt::format("{} element 2", what))};
}

PropertyCurve::Kind ReadProperty(Entry& e) {
  const std::string name = e.RequireString("property");
  if (name == "position") return PropertyCurve::Kind::Position;
  if (name == "rotation") return PropertyCurve::Kind::Rotation;
  if (name == "scale") return PropertyCurve::Kind::Scale;
  e.Fail("\"property\" must be \"position\", \"rotation\" or \"scale\", got \"" + name + "\"");
}

// The place in the message grows with the nesting: the clip's "clip 1 "Run"" becomes "clip 1
// "Run": curve 0", and a key inside it adds ": key 2".
PropertyCurve ReadCurve(const json& value, const Entry& clip, std::size_t index) {
  Entry e(value, clip.Reader(), clip.Field(), fmt::format("{}: curve {}", clip.Where(), index),
          {"target", "property", "interpolation", "keys"});
  // Stays empty when the key is absent, which binds the curve to the animator's own object.
  std::string target;
  e.String("target", target);
  const PropertyCurve::Kind property = ReadProperty(e);
  VectorCurve::Kind kind = VectorCurve::Kind::Linear;
  std::string interpolation;
  if (e.String("interpolation", interpolation)) {
    if (interpolation == "smooth") {
      kind = VectorCurve::Kind::Smooth;
    } else if (interpolation != "linear") {
      e.Fail("\"interpolation\" must be \"linear\" or \"smooth\", got \"" + interpolation + "\"");
    }
  }
  const json* keys = e.Array("keys");
  if (!keys || keys->empty()) e.Fail("\"keys\" must list at least one key");
  std::vector<VectorCurve::Key> parsed;
  for (std::size_t k = 0; k < keys->size(); ++k) {
    Entry key((*keys)[k], e.Reader(), e.Field(), fmt::format("{}: key {}", e.Where(), k), {"time", "value"});
    float time = 0.0f;
    if (!key.Number("time", time)) key.Fail("\"time\" is required but missing");
    if (time < 0.0f) key.Fail("\"time\" must not be negative");
    const json* v = key.Find("value");
    if (!v) key.Fail("\"value\" is required but missing");
    parsed.push_back({time, ToVec3(*v, key, "\"value\"")});
  }
  // Keys that VectorCurve rejects come back as an exception without a location; catching it here
  // adds the clip and curve to the message.
  try {
    return {std::move(target), property, VectorCurve(std::move(parsed), kind)};
  } catch (const std::invalid_argument& error) {
    e.Fail(error.what());
  }
}

// Needs out.Procedural to be set. It starts from a copy of the clip's defaults and overwrites only
// the parameters given, so those left out keep their defaults, and a name without a default is an
// error.
void ReadParameters(Entry& clip, AnimationClip& out) {
  out.Parameters = out.Procedural->Defaults;
  const json* given = clip.Find("parameters");
  if (!given) return;
  if (!given->is_object()) clip.Fail("\"parameters\" must be an object, got " + JsonTypeName(*given));
  for (const auto& [name, value] : given->items()) {
    ClipParameters::Entry* p = out.Parameters.Find(name);
    if (!p) {
      std::string known;
      for (const auto& d : out.Procedural->Defaults.Entries()) known += (known.empty() ? "" : ", ") + d.Name;
      clip.Fail(fmt::format("\"{}\" has no parameter \"{}\" (it has: {})", out.Procedural->Name, name, known));
    }
    if (p->IsVector) {
      p->Value = ToVec3(value, clip, fmt::format("parameter \"{}\"", name));
    } else {
      // A plain number lives in x alone; y and z keep what the defaults had.
      p->Value.x = clip.Float(value, fmt::format("parameter \"{}\"", name));
    }
  }
}

// Must run after the clip's length is final, because each event time is checked against it.
void ReadEvents(Entry& clip, AnimationClip& out) {
  const json* events = clip.Array("events");
  if (!events) return;
  for (std::size_t i = 0; i < events->size(); ++i) {
    Entry e((*events)[i], clip.Reader(), clip.Field(), fmt::format("{}: event {}", clip.Where(), i),
            {"time", "function", "parameter"});
    AnimationEvent ev{0.0f, e.RequireString("function"), ""};
    if (!e.Number("time", ev.Time)) e.Fail("\"time\" is required but missing");
    // Both ends are allowed: Advance collects time 0 when a clip starts and the full length when
    // it ends, so an event at either end fires.
    if (ev.Time < 0.0f || ev.Time > out.Length) {
      e.Fail(fmt::format("\"time\" {} lies outside the clip (0 to {} s)", ev.Time, out.Length));
    }
    e.String("parameter", ev.Parameter);
    out.Events.push_back(std::move(ev));
  }
  // The animator collects events in list order, so sorting here gives the firing order within a
  // pass. Being stable, the sort keeps events with equal times in the order they were written.
  std::stable_sort(out.Events.begin(), out.Events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.Time < b.Time; });
}

// "clip 2 \"Run\"": the entry's place in its list and, when it has one, its name.
std::string WhereOf(const json& value, std::string_view what, std::size_t index) {
  std::string where = fmt::format("{} {}", what, index);
  // Runs before Entry has checked the value, so it has to make sure itself that this is an object
  // with a string name; reading a missing key from a const JSON object is not allowed.
  if (value.is_object() && value.contains("name") && value["name"].is_string()) {
    where += " \"" + value["name"].get<std::string>() + "\"";
  }
  return where;
}

AnimationClip ReadClip(const json& value, FieldReader& reader, std::size_t index) {
  Entry e(value, reader, "_clips", WhereOf(value, "clip", index),
          {"name", "length", "procedural", "target", "parameters", "curves", "events"});
  AnimationClip clip;
  clip.Name = e.RequireString("name");
  const bool hasLength = e.Number("length", clip.Length);
  if (hasLength && !(clip.Length > 0.0f)) e.Fail("\"length\" must be above 0");
  std::string procedural;
  if (e.String("procedural", procedural)) {
    clip.Procedural = ProceduralClips::Find(procedural);
    if (!clip.Procedural) {
      std::string known;
      for (const std::string& n : ProceduralClips::Names()) known += (known.empty() ? "" : ", ") + n;
      e.Fail(fmt::format("no procedural clip is registered as \"{}\" (registered: {})", procedural, known));
    }
    if (!hasLength) e.Fail("a procedural clip needs a \"length\"");
    e.String("target", clip.ProceduralTarget);
    ReadParameters(e, clip);
  } else if (e.Find("target") || e.Find("parameters")) {
    e.Fail("\"target\" and \"parameters\" belong to procedural clips (curves name their own targets)");
  }
  if (const json* curves = e.Array("curves")) {
    if (clip.Procedural) e.Fail("a clip is either procedural or has \"curves\", not both");
    for (std::size_t i = 0; i < curves->size(); ++i) {
      PropertyCurve curve = ReadCurve((*curves)[i], e, i);
      for (const PropertyCurve& other : clip.Curves) {
        // Both curves would write the same property each frame and only the later one would show.
        if (other.Target == curve.Target && other.Property == curve.Property) {
          e.Fail(fmt::format("curve {} animates the same property of \"{}\" as an earlier curve", i, curve.Target));
        }
      }
      // Without a given length the clip lasts as long as its longest curve: curves ending at 0.5
      // and 1.0 give 1.0. A given length wins even when it is shorter, and the keys beyond it are
      // then not reached.
      if (!hasLength) clip.Length = std::max(clip.Length, curve.Curve.EndTime());
      clip.Curves.push_back(std::move(curve));
    }
  }
  // Catches a clip with neither length nor curves, and one whose keys all lie at time 0. Advance
  // needs a length above 0: a looping clip of length 0 would use up no time and spin to the cap on
  // clip ends every frame.
  if (!(clip.Length > 0.0f)) e.Fail("needs a \"length\" above 0 (or keys after time 0)");
  ReadEvents(e, clip);
  return clip;
}

template <typename T>
int IndexByName(const std::vector<T>& items, std::string_view name) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].Name == name) return static_cast<int>(i);
  }
  return -1;
}

template <typename T>
void CheckUniqueNames(const std::vector<T>& items, FieldReader& reader, std::string_view field, std::string_view what) {
  // An entry is a duplicate when the first entry with its name is not itself: in Idle, Run, Idle
  // the third finds index 0 instead of 2. Lookups by name return the first match, so a second one
  // could not be reached.
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (IndexByName(items, items[i].Name) != static_cast<int>(i)) {
      reader.Fail(field, fmt::format("{} {}: the name \"{}\" is used twice", what, i, items[i].Name));
    }
  }
}

// Returns null when the field is not given, which callers treat as an empty list. The pointer
// leads into the reader's JSON.
const json* ReadArrayField(FieldReader& reader, std::string_view field) {
  RawField raw;
  if (!reader.Read(field, raw)) return nullptr;
  if (!raw.value->is_array()) reader.Fail(field, "expected an array, got " + JsonTypeName(*raw.value));
  return raw.value;
}

// A state or transition naming another state: resolves it or reports the name.
int ResolveState(const AnimatorController& c, Entry& e, std::string_view key, const std::string& name) {
  const int index = c.FindState(name);
  if (index < 0) e.Fail(fmt::format("\"{}\" names state \"{}\", which is not in _states", key, name));
  return index;
}

}  // namespace

AnimatorController AnimatorController::Read(FieldReader& reader) {
  AnimatorController c;
  if (const json* clips = ReadArrayField(reader, "_clips")) {
    for (std::size_t i = 0; i < clips->size(); ++i) c.Clips.push_back(ReadClip((*clips)[i], reader, i));
  }
  CheckUniqueNames(c.Clips, reader, "_clips", "clip");

  // States first by name, so that "next" may point forward.
  const json* states = ReadArrayField(reader, "_states");
  // Kept from the first pass for the second. Both lists get one element per round, so
  // stateEntries[i] always belongs to c.States[i].
  std::vector<Entry> stateEntries;
  if (states) {
    for (std::size_t i = 0; i < states->size(); ++i) {
      stateEntries.emplace_back((*states)[i], reader, "_states", WhereOf((*states)[i], "state", i),
                                std::initializer_list<std::string_view>{"name", "clip", "loop", "next", "speed"});
      c.States.push_back({stateEntries.back().RequireString("name")});
    }
  }
  CheckUniqueNames(c.States, reader, "_states", "state");
  for (std::size_t i = 0; i < c.States.size(); ++i) {
    Entry& e = stateEntries[i];
    AnimatorState& s = c.States[i];
    const std::string clip = e.RequireString("clip");
    s.Clip = IndexByName(c.Clips, clip);
    if (s.Clip < 0) e.Fail("\"clip\" names clip \"" + clip + "\", which is not in _clips");
    e.Bool("loop", s.Loop);
    std::string next;
    if (e.String("next", next)) {
      // Depends on "loop" having been read just above. Advance tests Loop before Next, so a
      // looping state would never go on to its next one.
      if (s.Loop) e.Fail("a looping state has no \"next\"");
      s.Next = ResolveState(c, e, "next", next);
    }
    // Zero is allowed and freezes the state at its start.
    if (e.Number("speed", s.Speed) && !(s.Speed >= 0.0f)) e.Fail("\"speed\" must not be negative");
  }

  if (const json* transitions = ReadArrayField(reader, "_transitions")) {
    for (std::size_t i = 0; i < transitions->size(); ++i) {
      Entry e((*transitions)[i], reader, "_transitions", fmt::format("transition {}", i),
              {"from", "trigger", "to", "restart"});
      AnimatorTransition t;
      std::string from;
      // Without "from" the default stays, and TakeTransition takes a negative From as any state.
      if (e.String("from", from)) t.From = ResolveState(c, e, "from", from);
      t.Trigger = e.RequireString("trigger");
      t.TriggerHash = Animator::StringToHash(t.Trigger);
      t.To = ResolveState(c, e, "to", e.RequireString("to"));
      e.Bool("restart", t.Restart);
      // The animator compares triggers by hash alone, so two names with one hash would set off
      // each other's transitions. Several transitions sharing the same trigger name are fine.
      for (const AnimatorTransition& other : c.Transitions) {
        if (other.TriggerHash == t.TriggerHash && other.Trigger != t.Trigger) {
          e.Fail(fmt::format("trigger \"{}\" has the same hash as \"{}\"; rename one", t.Trigger, other.Trigger));
        }
      }
      c.Transitions.push_back(std::move(t));
    }
  }

  std::string entry;
  // Resolved last, when all states are known. Without the field EntryState keeps its default.
  if (reader.Read("_entryState", entry)) {
    c.EntryState = c.FindState(entry);
    if (c.EntryState < 0) reader.Fail("_entryState", "names state \"" + entry + "\", which is not in _states");
  }
  return c;
}

int AnimatorController::FindState(std::string_view name) const { return IndexByName(States, name); }

// Triggers are not declared anywhere: one exists only because a transition uses it, and SetTrigger
// ignores the others.
bool AnimatorController::HasTrigger(std::int32_t hash) const {
  return std::any_of(Transitions.begin(), Transitions.end(),
                     [hash](const AnimatorTransition& t) { return t.TriggerHash == hash; });
}

}  // namespace Engine
