/* One global, hidden_one, inside the dot-named .cache directory. */
int hidden_one;
