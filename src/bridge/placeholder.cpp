// Placeholder so the library has a source until the bridge instruments land.
namespace bridge {}
