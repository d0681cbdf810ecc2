-- Migration: remembers that the program switched the tax-reform rules on by
-- Migration: itself once, so that a user who turns them off is not overridden.
ALTER TABLE configuracao2 ADD COLUMN IF NOT EXISTS ativourtautomatico boolean DEFAULT false;
