/*
 * Turns a baked mesh into one string of bytes and back, and computes the key that ties such a file
 * to its input. The bytes are a FileHeader, a 64-bit checksum over header and tiles, then each
 * tile as a 32-bit size followed by Detour's own data. Write and Read must agree on that order and
 * on the hashing order. Read compares format, key, sizes and checksum before it creates a mesh,
 * and runs CheckTile on each tile before Detour gets it. HashBytes serves the key, the checksum
 * and the layout number alike.
 */
#include "engine/navigation/nav_mesh_file.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>

#include <cstring>
#include <vector>

#include "engine/navigation/nav_mesh_impl.h"
#include "engine/platform/log.h"

namespace engine {
namespace {

constexpr char kMagic[8] = {'F', 'S', 'N', 'A', 'V', 'M', 'S', 'H'};

// The fixed part at the start of a file, before the checksum and the tiles.
struct FileHeader {
  char magic[8];
  std::uint32_t version;
  std::uint32_t layout;  // the path library's tile layout, as TileLayout() gives it
  std::uint64_t key;
  std::uint64_t tileBytes;  // bytes of tiles after the checksum
  float origin[3];
  float tileWidth;
  float tileHeight;
  std::int32_t maxTiles;
  std::int32_t maxPolys;
  float boundsMin[3];
  float boundsMax[3];
  std::int32_t tileCount;
  std::int32_t polygonCount;
};
// The fields add up to 92 bytes and alignment adds 4 at the end, which are written and hashed too.
// One more 32-bit field would fill that gap without tripping this check, so any change to the
// fields needs a new kVersion as well.
static_assert(sizeof(FileHeader) == 96, "the header is written as it lies in memory");

// Condenses Detour's constants and structure sizes into one number, so a build that lays tiles out
// with other sizes gets other keys and refuses the old files. For example, 64-bit polygon
// references make sizeof(dtPolyRef) 8 instead of 4.
std::uint32_t TileLayout() {
  const std::size_t sizes[] = {DT_NAVMESH_MAGIC,           DT_NAVMESH_VERSION, DT_VERTS_PER_POLYGON,
                               sizeof(dtMeshHeader),       sizeof(dtPoly),     sizeof(dtLink),
                               sizeof(dtPolyDetail),       sizeof(dtBVNode),   sizeof(dtPolyRef),
                               sizeof(dtOffMeshConnection)};
  return static_cast<std::uint32_t>(HashBytes(sizes, sizeof sizes));
}

// Rounds up to a multiple of 4, for sizes of zero or more: 13 becomes 16, 12 stays 12.
int Align4(int size) {
  return (size + 3) & ~3;
}

// The bytes a tile with this header takes, laid out as the path library lays them out.
long long TileSize(const dtMeshHeader& h) {
  // Each product is computed as an int, so the counts must be limited before this is called;
  // CheckTile does so. The order of the parts is also the one CheckTile follows to find polygons
  // and details.
  return static_cast<long long>(Align4(sizeof(dtMeshHeader))) +
         Align4(static_cast<int>(sizeof(float)) * 3 * h.vertCount) +
         Align4(static_cast<int>(sizeof(dtPoly)) * h.polyCount) +
         Align4(static_cast<int>(sizeof(dtLink)) * h.maxLinkCount) +
         Align4(static_cast<int>(sizeof(dtPolyDetail)) * h.detailMeshCount) +
         Align4(static_cast<int>(sizeof(float)) * 3 * h.detailVertCount) +
         Align4(4 * h.detailTriCount) + Align4(static_cast<int>(sizeof(dtBVNode)) * h.bvNodeCount) +
         Align4(static_cast<int>(sizeof(dtOffMeshConnection)) * h.offMeshConCount);
}

// A tile's own header and indices, checked before the path library reads it. Empty when sound.
std::string CheckTile(const unsigned char* data, std::uint32_t size) {
  if (size < sizeof(dtMeshHeader)) return "a tile is shorter than its header";
  dtMeshHeader h;
  std::memcpy(&h, data, sizeof h);
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) {
    return "a tile is not in the expected format";
  }
  // About a million per count keeps the int products in TileSize from overflowing: 1048576
  // polygons of 32 bytes are 32 MiB.
  constexpr int kLimit = 1 << 20;
  for (int count : {h.polyCount, h.vertCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount,
                    h.detailTriCount, h.bvNodeCount}) {
    if (count < 0 || count > kLimit) return "a tile's counts are out of range";
  }
  // Polygon i is checked with detail i below, so there must be as many of one as of the other.
  // Polygons hold 16-bit vertex indices, hence the limit of 0xffff. Tiles with off-mesh
  // connections are refused.
  if (h.offMeshConCount != 0 || h.detailMeshCount != h.polyCount || h.vertCount > 0xffff) {
    return "a tile's counts do not fit together";
  }
  // An exact match guarantees that the polygon and detail arrays located below lie inside the
  // data.
  if (TileSize(h) != size) return "a tile's size does not match its counts";
  const unsigned char* polys = data + Align4(sizeof(dtMeshHeader)) + Align4(12 * h.vertCount);
  const unsigned char* details = polys + Align4(static_cast<int>(sizeof(dtPoly)) * h.polyCount) +
                                 Align4(static_cast<int>(sizeof(dtLink)) * h.maxLinkCount);
  for (int i = 0; i < h.polyCount; ++i) {
    dtPoly poly;
    std::memcpy(&poly, polys + i * sizeof(dtPoly), sizeof poly);
    // The upper limit also keeps the loop below inside poly.verts, which has DT_VERTS_PER_POLYGON
    // places.
    if (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON) {
      return "a polygon has a bad corner count";
    }
    for (int v = 0; v < poly.vertCount; ++v) {
      if (poly.verts[v] >= h.vertCount) return "a polygon names a vertex out of range";
    }
    dtPolyDetail detail;
    std::memcpy(&detail, details + i * sizeof(dtPolyDetail), sizeof detail);
    // Widened before adding, since a 32-bit sum could wrap: base 0xffffffff plus 1 would come out
    // as 0 and pass. Base 10 with count 2 fits a total of 12, using entries 10 and 11.
    if (static_cast<long long>(detail.vertBase) + detail.vertCount > h.detailVertCount ||
        static_cast<long long>(detail.triBase) + detail.triCount > h.detailTriCount) {
      return "a polygon's detail is out of range";
    }
  }
  return {};
}

void Append(std::string& out, const void* data, std::size_t size) {
  out.append(static_cast<const char*>(data), size);
}

}  // namespace

// A 64-bit FNV-1a hash. Passing one result as the next seed hashes several pieces as if they were
// one run of bytes; a size of 0 returns the seed unchanged.
std::uint64_t HashBytes(const void* data, std::size_t size, std::uint64_t seed) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  std::uint64_t hash = seed;
  for (std::size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= 0x100000001b3ull;
  }
  return hash;
}

// Chains all parts through the seed, so their order matters: the same triangles listed in another
// order give another key and a new bake.
std::uint64_t NavMeshFile::Key(const NavMeshInput& input, const NavMeshSettings& s) {
  const std::uint32_t format[] = {kVersion, TileLayout()};
  std::uint64_t h = HashBytes(format, sizeof format);
  // A setting that affects the bake must be hashed here or beside it; otherwise changing it would
  // still find the old mesh.
  const float numbers[] = {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope,
                           s.cellSize,    s.cellHeight,  s.minRegionArea, s.maxEdgeLength};
  h = HashBytes(numbers, sizeof numbers, h);
  h = HashBytes(&s.tileSizeCells, sizeof s.tileSizeCells, h);
  // The counts mark where each array ends. Without them, 12 bytes could count as one more vertex
  // or as three more triangle indices and give the same key.
  const std::uint64_t counts[] = {input.vertices.size(), input.triangles.size(),
                                  input.obstacles.size()};
  h = HashBytes(counts, sizeof counts, h);
  h = HashBytes(input.vertices.data(), input.vertices.size() * sizeof(Vec3), h);
  h = HashBytes(input.triangles.data(), input.triangles.size() * sizeof(int), h);
  for (const Obstacle& o : input.obstacles) {
    // Hashed by value, so padding in Obstacle cannot change the key.
    const float values[] = {o.center.x,      o.center.y,      o.center.z,  o.halfExtents.x,
                            o.halfExtents.y, o.halfExtents.z, o.yawDegrees};
    h = HashBytes(values, sizeof values, h);
  }
  return h;
}

// Needs a mesh whose impl.mesh is set, as it is dereferenced without a check.
std::string NavMeshFile::Write(const NavMesh& mesh, std::uint64_t key) {
  const NavMeshImpl& impl = mesh.Internal();
  const dtNavMesh& detour = *impl.mesh;
  std::string tiles;
  std::int32_t tileCount = 0;
  for (int i = 0; i < detour.getMaxTiles(); ++i) {
    const dtMeshTile* tile = detour.getTile(i);
    // Detour's tile table may have unused slots. They are skipped, so tileCount counts the tiles
    // written, not the slots.
    if (tile == nullptr || tile->header == nullptr || tile->dataSize <= 0) continue;
    const auto size = static_cast<std::uint32_t>(tile->dataSize);
    Append(tiles, &size, sizeof size);
    Append(tiles, tile->data, size);
    ++tileCount;
  }

  FileHeader header{};
  std::memcpy(header.magic, kMagic, sizeof kMagic);
  header.version = kVersion;
  header.layout = TileLayout();
  header.key = key;
  header.tileBytes = tiles.size();
  const dtNavMeshParams& params = *detour.getParams();
  dtVcopy(header.origin, params.orig);
  header.tileWidth = params.tileWidth;
  header.tileHeight = params.tileHeight;
  header.maxTiles = params.maxTiles;
  header.maxPolys = params.maxPolys;
  // Copies three floats starting at x, which relies on x, y and z lying next to each other in
  // Vec3.
  std::memcpy(header.boundsMin, &impl.boundsMin.x, sizeof header.boundsMin);
  std::memcpy(header.boundsMax, &impl.boundsMax.x, sizeof header.boundsMax);
  header.tileCount = tileCount;
  header.polygonCount = impl.polygonCount;

  // Taken once the header is complete; a field changed after this would make Read reject the file.
  // The header is hashed first and the tiles second, as in Read.
  const std::uint64_t checksum =
      HashBytes(tiles.data(), tiles.size(), HashBytes(&header, sizeof header));
  std::string out;
  out.reserve(sizeof header + sizeof checksum + tiles.size());
  Append(out, &header, sizeof header);
  Append(out, &checksum, sizeof checksum);
  out += tiles;
  return out;
}

// On failure returns null and puts the reason in problem, worded to fit the cache's warning. The
// settings come from the caller, not the file; the matching key is what shows they belong to this
// mesh.
std::shared_ptr<NavMesh> NavMeshFile::Read(std::string_view bytes, std::uint64_t key,
                                           const NavMeshSettings& settings, std::string& problem) {
  FileHeader header{};
  std::uint64_t checksum = 0;
  // At least 104 bytes, 96 of header and 8 of checksum, must be there for the two copies and the
  // substr below.
  if (bytes.size() < sizeof header + sizeof checksum) {
    problem = "the file is shorter than its header";
    return nullptr;
  }
  std::memcpy(&header, bytes.data(), sizeof header);
  std::memcpy(&checksum, bytes.data() + sizeof header, sizeof checksum);
  const std::string_view tiles = bytes.substr(sizeof header + sizeof checksum);
  if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0) {
    problem = "it is not a navigation mesh file";
    return nullptr;
  }
  if (header.version != kVersion || header.layout != TileLayout()) {
    problem = "it was written by another version of the game";
    return nullptr;
  }
  // The file name carries the key too, but this also catches a file that was renamed or copied.
  if (header.key != key) {
    problem = "it was baked from other geometry or settings";
    return nullptr;
  }
  if (header.tileBytes != tiles.size()) {
    problem = "its size does not match its header (cut short or appended to)";
    return nullptr;
  }
  if (HashBytes(tiles.data(), tiles.size(), HashBytes(&header, sizeof header)) != checksum) {
    problem = "its checksum does not match its contents";
    return nullptr;
  }
  if (header.tileCount <= 0 || header.maxTiles <= 0 || header.tileCount > header.maxTiles ||
      header.maxPolys <= 0) {
    problem = "its tile counts are out of range";
    return nullptr;
  }

  auto impl = std::make_unique<NavMeshImpl>();
  impl->settings = settings;
  impl->boundsMin = ToVec3(header.boundsMin);
  impl->boundsMax = ToVec3(header.boundsMax);
  impl->mesh = dtAllocNavMesh();
  dtNavMeshParams params{};
  dtVcopy(params.orig, header.origin);
  params.tileWidth = header.tileWidth;
  params.tileHeight = header.tileHeight;
  params.maxTiles = header.maxTiles;
  params.maxPolys = header.maxPolys;
  if (impl->mesh == nullptr || dtStatusFailed(impl->mesh->init(&params))) {
    problem = "its mesh parameters are unusable";
    return nullptr;
  }
  std::size_t at = 0;
  for (std::int32_t t = 0; t < header.tileCount; ++t) {
    std::uint32_t size = 0;
    // The space left is compared, not at + size, which could wrap for a huge size. at never passes
    // tiles.size(), so the subtraction cannot go below zero.
    if (tiles.size() - at < sizeof size) {
      problem = "a tile is cut short";
      return nullptr;
    }
    std::memcpy(&size, tiles.data() + at, sizeof size);
    at += sizeof size;
    if (tiles.size() - at < size) {
      problem = "a tile is cut short";
      return nullptr;
    }
    // A copy: the path library aligns into the data and owns it once the tile is added.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(size), DT_ALLOC_PERM));
    if (data == nullptr) {
      problem = "out of memory";
      return nullptr;
    }
    std::memcpy(data, tiles.data() + at, size);
    at += size;
    // Until addTile succeeds the data belongs to this function, so both failure paths free it.
    // After that DT_TILE_FREE_DATA makes the mesh its owner.
    if (std::string bad = CheckTile(data, size); !bad.empty()) {
      dtFree(data);
      problem = bad;
      return nullptr;
    }
    if (dtStatusFailed(
            impl->mesh->addTile(data, static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(data);
      problem = "a tile does not fit the mesh";
      return nullptr;
    }
    ++impl->tileCount;
    // data is still valid here, as the mesh keeps this same block. The sum is compared with the
    // header's count after the loop.
    impl->polygonCount += reinterpret_cast<const dtMeshHeader*>(data)->polyCount;
  }
  // Catches bytes left over after the last counted tile, as well as a wrong polygon total.
  if (at != tiles.size() || impl->polygonCount != header.polygonCount) {
    problem = "its tiles do not add up to its header";
    return nullptr;
  }
  if (!impl->InitQuery()) {
    problem = "the mesh query could not be set up";
    return nullptr;
  }
  return std::shared_ptr<NavMesh>(new NavMesh(std::move(impl)));
}

}  // namespace engine
