/* One global, leaf_from_top_dir, in the top directory's leaf.h. */
int leaf_from_top_dir;
