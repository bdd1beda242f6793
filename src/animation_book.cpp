// Animation books: the XML reader of a book's sequences, frames, images and sounds, bounded in
// what one book may hold, and the release of a book.
#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <new>
#include <sstream>
#include <string>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "clock.h"
#include "animation.h"
#include "internal.h"
#include "platform.h"

namespace zarn {
namespace {

// 16 MiB, the limit given to read_whole_file, so it applies before any XML is parsed.
constexpr size_t kMaxBookBytes = size_t(16) << 20;
// What one book may hold: sequences and frames in all, and the bytes of its images and sounds.
constexpr size_t kMaxBookSequences = 100000;
// Equal to kMaxSequenceFrames, so a single sequence holding every frame of a full book is still
// accepted by ZARN_add_frame_in_animation_sequence.
constexpr size_t kMaxBookFrames = 100000;
// 256 MiB, which is 67108864 pixels at 4 bytes each when the book holds only images.
constexpr uint64_t kMaxBookMemory = uint64_t(256) << 20;

// A failure to follow the book's format, with where it happened.
struct BookError {
    // Thrown by BookReader::fail and caught in load_book, which puts the name of the book in front
    // of it.
    std::string message;
};

// Works in two passes: the read_sequence calls turn the XML into plain descriptions, then the
// build_sequence calls load files and create sequences from them. Each object made is recorded in
// the book right away, so when fail throws halfway, free_book can release what already exists. The
// text and the XML document must outlive the reader, which refers to both.
class BookReader {
  public:
    BookReader(const std::string& text, const char* image_directory, const char* sound_directory,
               ZARN_Animation_book& book)
        : text_(text),
          image_directory_(image_directory ? image_directory : "."),
          sound_directory_(sound_directory ? sound_directory : "."),
          book_(book) {}

    // Checks the whole book first, so that a refused book loads no file; then loads.
    void read(const pugi::xml_document& document) {
        pugi::xml_node root = document.document_element();
        if (std::strcmp(root.name(), "animation_book") != 0)
            fail(root, "l'élément racine doit être <animation_book>");
        // The empty list means that the root element accepts no attribute at all.
        expect_attributes(root, {});
        std::vector<SequenceRef> sequences;
        std::unordered_set<std::string> names;
        for (pugi::xml_node node : root.children()) {
            if (node.type() != pugi::node_element) continue;
            if (std::strcmp(node.name(), "sequence") != 0)
                fail(node, "élément <" + std::string(node.name()) + "> inconnu dans <animation_book>");
            // Tested before the element is read, so sequence number 100001 is refused and the
            // 100000 before it are accepted.
            if (sequences.size() == kMaxBookSequences)
                fail(node, "plus de " + std::to_string(kMaxBookSequences) + " séquences dans le livre");
            SequenceRef sequence = read_sequence(node);
            // Names must be unique because the book maps each name to one sequence: a second one
            // would overwrite the first pointer, and that sequence would never be freed.
            if (!names.insert(sequence.name).second)
                fail(node, "deux séquences portent le nom « " + sequence.name + " »");
            sequences.push_back(std::move(sequence));
        }
        // A book can still be refused at this stage, for reasons known only once files are loaded:
        // a rectangle wholly outside its image, or too much memory.
        for (const SequenceRef& sequence : sequences) build_sequence(sequence);
    }

    // Frees the source images that no layer uses whole.
    void drop_unused_sources() {
        // Run after all sequences are built, since any later frame may still use a source whole. A
        // source that only served to cut rectangles is no longer needed, as the cut pictures are
        // images of their own.
        std::unordered_set<ZARN_Image*> unused;
        for (auto& [name, source] : sources_)
            if (source.image && !source.used_whole) unused.insert(source.image);
        auto& images = book_.images;
        // The images leave the book's list before they are freed, otherwise free_book would free
        // them a second time.
        images.erase(std::remove_if(images.begin(), images.end(),
                                    [&](ZARN_Image* image) { return unused.count(image) != 0; }),
                     images.end());
        for (ZARN_Image* image : unused) ZARN_free_image(image);
    }

  private:
    // A null image alone cannot tell a file not opened yet from one that failed to load; tried
    // makes the difference.
    struct Source {
        ZARN_Image* image = nullptr;
        bool used_whole = false;
        bool tried = false;  // a failed load is not tried again
    };
    // A width or height of -1 means that the attribute was absent, and the rectangle then runs to
    // the edge of the picture. The node is kept so that errors found while loading can still name
    // a line.
    struct ImageRef {
        std::string file;
        long x = 0, y = 0, width = -1, height = -1;
        pugi::xml_node node;
    };
    // Keyed by layer and by channel, which lets read_sequence detect two images or two sounds in
    // the same place.
    struct FrameRef {
        std::map<long, ImageRef> images;                                // by layer
        std::map<long, std::pair<std::string, pugi::xml_node>> sounds;  // by channel: file, element
        long duration = 1;
    };
    struct SequenceRef {
        std::string name;
        long layers = 1, channels = 0;
        std::vector<FrameRef> frames;
    };

    // Never returns: the exception unwinds to load_book, so callers can rely on the condition they
    // have just checked from the next statement on.
    [[noreturn]] void fail(pugi::xml_node node, const std::string& why) {
        throw BookError{"ligne " + std::to_string(line_of(node)) + " : " + why};
    }

    int line_of(pugi::xml_node node) const {
        ptrdiff_t offset = node.offset_debug();
        if (offset < 0) return 1;
        size_t end = std::min(text_.size(), size_t(offset));
        return 1 + int(std::count(text_.begin(), text_.begin() + ptrdiff_t(end), '\n'));
    }

    // An unknown attribute refuses the book, so that a misspelt one such as "widht" is reported
    // instead of silently leaving the default in place.
    void expect_attributes(pugi::xml_node node, std::initializer_list<const char*> allowed) {
        for (pugi::xml_attribute attribute : node.attributes()) {
            bool known = false;
            for (const char* name : allowed) known = known || std::strcmp(attribute.name(), name) == 0;
            if (!known)
                fail(node, "attribut « " + std::string(attribute.name()) + " » inconnu dans <" +
                               node.name() + ">");
        }
    }

    // The whole number of an attribute, `fallback` when it is absent.
    long number(pugi::xml_node node, const char* name, long fallback, long low, long high) {
        pugi::xml_attribute attribute = node.attribute(name);
        // The fallback is returned without a range check, which lets callers use a value outside
        // the range, such as -1 for a width, to mean "absent".
        if (!attribute) return fallback;
        const char* text = attribute.value();
        char* end = nullptr;
        // strtol sets errno on overflow but does not clear it on success, so an old value must be
        // wiped first.
        errno = 0;
        long value = std::strtol(text, &end, 10);
        // An empty value is caught by the first test, and trailing text such as "12px" by the
        // second, because strtol stops at the "p".
        if (!*text || *end || errno == ERANGE || value < low || value > high)
            fail(node, "« " + std::string(name) + " » vaut « " + text +
                           " » : il faut un nombre entier de " + std::to_string(low) + " à " +
                           std::to_string(high));
        return value;
    }

    // A file name taken inside its directory: relative, with no ".." component.
    std::string file_name(pugi::xml_node node) {
        pugi::xml_attribute attribute = node.attribute("file");
        if (!attribute || !*attribute.value()) fail(node, "il manque l'attribut « file »");
        std::string name = attribute.value();
        if (name[0] == '/')
            fail(node, "le fichier « " + name +
                           " » est un chemin absolu : seuls les noms relatifs à son répertoire "
                           "sont acceptés");
        // Whole components are compared: "a/../b.png" is refused for its middle part, while
        // "a..b.png" is an ordinary name and passes.
        std::stringstream parts(name);
        std::string part;
        while (std::getline(parts, part, '/'))
            if (part == "..")
                fail(node, "le fichier « " + name +
                               " » sortirait de son répertoire (composant « .. » refusé)");
        return name;
    }

    // The joined path serves for messages and as the name given to the loaders; open_file passes
    // the directory and the name separately to open the file.
    static std::string join(const std::string& directory, const std::string& name) {
        if (directory.empty()) return name;
        return directory.back() == '/' ? directory + name : directory + "/" + name;
    }

    SequenceRef read_sequence(pugi::xml_node node) {
        expect_attributes(node, {"name", "layers", "sound_channels"});
        pugi::xml_attribute name = node.attribute("name");
        if (!name || !*name.value()) fail(node, "une <sequence> doit avoir un nom (« name »)");
        SequenceRef sequence;
        sequence.name = name.value();
        // A sequence needs at least one layer even if no frame has an image, but it may have no
        // sound channel.
        long layers_used = 1, channels_used = 0;
        for (pugi::xml_node frame : node.children()) {
            if (frame.type() != pugi::node_element) continue;
            if (std::strcmp(frame.name(), "frame") != 0)
                fail(frame, "élément <" + std::string(frame.name()) + "> inconnu dans <sequence>");
            expect_attributes(frame, {"duration"});
            // The counter runs over the whole book and is not reset for each sequence.
            if (++frames_ > kMaxBookFrames)
                fail(frame, "plus de " + std::to_string(kMaxBookFrames) + " étapes (<frame>) dans le livre");
            FrameRef ref;
            ref.duration = number(frame, "duration", 1, 1, kMaxDuration);
            for (pugi::xml_node part : frame.children()) {
                if (part.type() != pugi::node_element) continue;
                if (std::strcmp(part.name(), "image") == 0) {
                    expect_attributes(part, {"layer", "file", "x", "y", "width", "height"});
                    long layer = number(part, "layer", 0, 0, kMaxLayersOrChannels - 1);
                    if (ref.images.count(layer))
                        fail(part, "deux images pour la couche " + std::to_string(layer));
                    ImageRef image;
                    image.file = file_name(part);
                    image.x = number(part, "x", 0, -kMaxDuration, kMaxDuration);
                    image.y = number(part, "y", 0, -kMaxDuration, kMaxDuration);
                    // A width or height given in the file must be at least 1, so -1 can only come
                    // from a missing attribute.
                    image.width = number(part, "width", -1, 1, kMaxDuration);
                    image.height = number(part, "height", -1, 1, kMaxDuration);
                    // Checked early only when both sides are given; otherwise the size depends on
                    // the picture, and layer_image checks it after loading.
                    if (image.width > 0 && image.height > 0 && !image_size_allowed(image.width, image.height))
                        fail(part, "le rectangle de " + std::to_string(image.width) + " x " +
                                       std::to_string(image.height) + " pixels est trop grand (au plus " +
                                       std::to_string(kMaxImageSide) + " de côté et " +
                                       std::to_string(kMaxImagePixels) + " pixels en tout)");
                    image.node = part;
                    ref.images[layer] = image;
                    // Layers are numbered from 0, so an image on layer 2 requires 3 layers.
                    layers_used = std::max(layers_used, layer + 1);
                } else if (std::strcmp(part.name(), "sound") == 0) {
                    expect_attributes(part, {"channel", "file"});
                    long channel = number(part, "channel", 0, 0, kMaxLayersOrChannels - 1);
                    if (ref.sounds.count(channel))
                        fail(part, "deux sons pour le canal " + std::to_string(channel));
                    ref.sounds[channel] = {file_name(part), part};
                    channels_used = std::max(channels_used, channel + 1);
                } else {
                    fail(part, "élément <" + std::string(part.name()) + "> inconnu dans <frame>");
                }
            }
            sequence.frames.push_back(std::move(ref));
        }
        // Without these attributes, the sequence gets just as many layers and channels as its
        // frames use.
        sequence.layers = number(node, "layers", layers_used, 1, kMaxLayersOrChannels);
        sequence.channels = number(node, "sound_channels", channels_used, 0, kMaxLayersOrChannels);
        // build_sequence indexes its arrays by layer without another check. With an image on layer
        // 2, layers_used is 3, and a sequence declared with 2 layers is refused here instead of
        // writing past the end.
        if (sequence.layers < layers_used)
            fail(node, "une image est sur la couche " + std::to_string(layers_used - 1) +
                           " d'une séquence de " + std::to_string(sequence.layers) + " couche(s)");
        if (sequence.channels < channels_used)
            fail(node, "un son est sur le canal " + std::to_string(channels_used - 1) +
                           " d'une séquence de " + std::to_string(sequence.channels) +
                           " canal(aux)");
        return sequence;
    }

    void build_sequence(const SequenceRef& ref) {
        auto* sequence = ZARN_create_animation_sequence(int(ref.frames.size()), int(ref.layers),
                                                        int(ref.channels));
        if (!sequence) return;
        // Makes ZARN_free_animation_sequence refuse this sequence, which belongs to the book from
        // here on.
        sequence->in_book = true;
        // Recorded before its frames are filled, because loading an image or a sound may throw,
        // and free_book can only delete what the book lists.
        book_.sequences[ref.name] = sequence;
        for (const FrameRef& frame : ref.frames) {
            // Layers and channels that the frame does not mention stay null, which means empty.
            std::vector<ZARN_Image*> images(size_t(ref.layers), nullptr);
            std::vector<ZARN_Sound*> sounds(size_t(ref.channels), nullptr);
            for (const auto& [layer, image] : frame.images) images[size_t(layer)] = layer_image(image);
            for (const auto& [channel, file] : frame.sounds)
                sounds[size_t(channel)] = sound(file.first, file.second);
            ZARN_add_frame_in_animation_sequence(images.data(), sounds.empty() ? nullptr : sounds.data(),
                                                 int(frame.duration), sequence);
        }
    }

    // Counts `bytes` more against the book's memory budget; over it, the book is refused.
    void spend(uint64_t bytes, pugi::xml_node node, const std::string& what) {
        // Compares with what is left instead of adding first, so the sum cannot overflow. With 200
        // MiB already spent, 56 MiB more is accepted and 60 MiB is refused. The std::min keeps the
        // subtraction from going below zero.
        if (bytes > kMaxBookMemory - std::min(spent_, kMaxBookMemory))
            fail(node, what + " dépasse la mémoire permise à un livre (" + size_text(spent_) +
                           " déjà pris, " + size_text(bytes) + " de plus, au plus " +
                           size_text(kMaxBookMemory) + " en tout)");
        spent_ += bytes;
    }

    // Opens `name` inside `directory`; a name that leads outside refuses the book, any other
    // failure gets its own line (the layer or sound stays empty). -1 on failure.
    int open_file(const std::string& directory, const std::string& name, const char* what,
                  pugi::xml_node node) {
        std::string reason;
        bool outside = false;
        const int fd =
            open_inside_directory(directory.c_str(), name, uint64_t(1) << 30, nullptr, reason, &outside);
        if (fd >= 0) return fd;
        if (outside) fail(node, std::string("le fichier « ") + name + " » : " + reason);
        report_file(what, join(directory, name).c_str(), reason.c_str());
        return -1;
    }

    ZARN_Image* layer_image(const ImageRef& ref) {
        // operator[] creates the entry on first use, and the reference stays valid because a
        // std::map does not move its elements.
        Source& source = sources_[ref.file];
        if (!source.tried) {
            // Set before the file is opened: if loading fails, later frames naming the same file
            // get an empty layer without another attempt or message.
            source.tried = true;
            const int fd = open_file(image_directory_, ref.file, "l'image", ref.node);
            if (fd >= 0) source.image = load_image_from(fd, join(image_directory_, ref.file).c_str());
            if (source.image) {
                // Given to the book before spend, which may throw: the image is then released with
                // the book.
                book_.images.push_back(source.image);
                spend(uint64_t(source.image->pixels.size()) * 4, ref.node,
                      "l'image « " + ref.file + " »");
            }
        }
        if (!source.image) return nullptr;
        const long width = source.image->width, height = source.image->height;
        // A picture of 200 x 100 counts as whole without any rectangle, and also with x = 0, y = 0
        // and a width of 200; no copy is made then.
        bool whole = ref.x == 0 && ref.y == 0 && (ref.width < 0 || ref.width == width) &&
                     (ref.height < 0 || ref.height == height);
        if (whole) {
            source.used_whole = true;
            return source.image;
        }
        // A missing side runs to the far edge: in a picture 200 wide, x = 150 gives a width of 50,
        // and x = -20 gives 220.
        const long w = ref.width >= 0 ? ref.width : width - ref.x;
        const long h = ref.height >= 0 ? ref.height : height - ref.y;
        // A rectangle may reach past the picture (the rest is transparent), but must take some
        // of it.
        if (w <= 0 || h <= 0 || ref.x >= width || ref.y >= height || ref.x + w <= 0 || ref.y + h <= 0)
            fail(ref.node, "le rectangle (" + std::to_string(ref.x) + ", " + std::to_string(ref.y) +
                               ", " + std::to_string(w) + " x " + std::to_string(h) +
                               ") est entièrement hors de l'image « " + ref.file + " » (" +
                               std::to_string(width) + " x " + std::to_string(height) + ")");
        // Needed again for sides that were left out: with a far negative x, the computed width can
        // be much larger than the picture.
        if (!image_size_allowed(w, h))
            fail(ref.node, "le rectangle de " + std::to_string(w) + " x " + std::to_string(h) +
                               " pixels est trop grand (au plus " + std::to_string(kMaxImageSide) +
                               " de côté et " + std::to_string(kMaxImagePixels) + " pixels en tout)");
        // Frames that cut the same rectangle of the same file share one picture.
        const auto key = std::make_tuple(ref.file, ref.x, ref.y, w, h);
        auto found = parts_.find(key);
        if (found != parts_.end()) return found->second;
        // Charged before the copy is made, so a rectangle over the budget is refused without
        // allocating it.
        spend(uint64_t(w) * uint64_t(h) * 4, ref.node, "le rectangle de « " + ref.file + " »");
        ZARN_Image* part = ZARN_copy_partial_image(source.image, int(ref.x), int(ref.y), int(w), int(h));
        if (!part) fail(ref.node, "mémoire insuffisante pour le rectangle de « " + ref.file + " »");
        book_.images.push_back(part);
        parts_[key] = part;
        return part;
    }

    // Frames and channels that name the same file share one sound, loaded and charged to the
    // budget once.
    ZARN_Sound* sound(const std::string& file, pugi::xml_node node) {
        auto found = sounds_.find(file);
        if (found != sounds_.end()) return found->second;
        sounds_[file] = nullptr;  // a failed load is not tried again
        const int fd = open_file(sound_directory_, file, "le son", node);
        if (fd < 0) return nullptr;
        ZARN_Sound* loaded = load_sound_from(fd, join(sound_directory_, file).c_str());
        if (!loaded) return nullptr;
        // As with images, the book takes the sound before spend can throw.
        book_.sounds.push_back(loaded);
        sounds_[file] = loaded;
        spend(sound_bytes(loaded), node, "le son « " + file + " »");
        return loaded;
    }

    // A reference, not a copy: the string belongs to load_book, where it is declared before the
    // reader.
    const std::string& text_;
    std::string image_directory_;
    std::string sound_directory_;
    ZARN_Animation_book& book_;
    // Keyed by the name as written in the book, so "a.png" and "./a.png" are loaded and counted
    // separately.
    std::map<std::string, Source> sources_;
    std::map<std::tuple<std::string, long, long, long, long>, ZARN_Image*> parts_;
    std::map<std::string, ZARN_Sound*> sounds_;
    size_t frames_ = 0;
    // Only ever grows: sources released by drop_unused_sources are not given back, since that
    // happens after everything is loaded.
    uint64_t spent_ = 0;
};

}  // namespace

// Sequences are deleted directly, because ZARN_free_animation_sequence refuses those of a book.
// Images and sounds are freed from the book's own lists, where each appears once; going through
// the frames would free shared ones several times.
void free_book(ZARN_Animation_book* book) {
    for (auto& [name, sequence] : book->sequences) {
        detach_animations(sequence);
        delete sequence;
    }
    for (ZARN_Sound* sound : book->sounds) ZARN_free_sound(sound);
    for (ZARN_Image* image : book->images) ZARN_free_image(image);
    delete book;
}

ZARN_Animation_book* load_book(const char* file, const char* image_directory,
                               const char* sound_directory) {
    const char* what = "le livre d'animations";
    if (!file) {
        report_file(what, file, "aucun chemin donné");
        return nullptr;
    }
    std::vector<char> bytes;
    std::string reason;
    if (!read_whole_file(file, kMaxBookBytes, bytes, reason)) {
        report_file(what, file, reason.c_str());
        return nullptr;
    }
    // The reader later counts lines in this same text, so it must stay alive and unchanged until
    // reading ends.
    const std::string text(bytes.begin(), bytes.end());
    pugi::xml_document document;
    pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    if (!parsed) {
        // The parser's offset is brought between 0 and the length of the text before the line
        // breaks up to it are counted.
        size_t end = std::min(text.size(), size_t(std::max<ptrdiff_t>(0, parsed.offset)));
        int line = 1 + int(std::count(text.begin(), text.begin() + ptrdiff_t(end), '\n'));
        report("livre d'animations « %s » : XML mal formé à la ligne %d (%s)", file, line,
               parsed.description());
        return nullptr;
    }
    auto* book = new ZARN_Animation_book;
    book->file = file;
    BookReader reader(text, image_directory, sound_directory, *book);
    try {
        reader.read(document);
        // Belongs inside the try: it allocates memory too, and a failure here must also release
        // the book.
        reader.drop_unused_sources();
    } catch (const BookError& error) {
        // A refused book is released with everything loaded so far, and the caller gets null,
        // never a partly filled book.
        report("livre d'animations « %s » refusé, %s", file, error.message.c_str());
        free_book(book);
        return nullptr;
    } catch (const std::bad_alloc&) {
        report("livre d'animations « %s » refusé : mémoire insuffisante", file);
        free_book(book);
        return nullptr;
    } catch (...) {
        // Any other exception goes on to the caller, but only after the book is released, since
        // nothing else holds a pointer to it.
        free_book(book);
        throw;
    }
    // A book may be returned with gaps: an image or sound file that could not be loaded leaves its
    // layer or channel empty without refusing the book.
    return book;
}

}  // namespace zarn
